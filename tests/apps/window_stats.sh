#!/usr/bin/env bash
# Statistics and fractal pages in the notebook window on a virtual X
# display: a histogram entry opens its page and the program's screenshot
# (the Print key, cropped to the page) shows its three bars; a fractal entry
# opens the fractal page, which draws its picture progressively and is
# captured whole.
# Usage: window_stats.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

# Prints facts about a screenshot: "bars N" (runs of columns holding blue) or
# "fractal BLACK COLOURS" (black pixels and distinct colours).
inspect() {
  PYTHONPATH="$(dirname "$0")" python3 - "$1" "$2" <<'PY'
import sys
from png_pixels import read, runs, COLOURS
image = read(sys.argv[1])
w, h, px = image.width, image.height, image.pixel
if sys.argv[2] == "bars":
    print(len(runs([image.count(COLOURS["blue"], x, 0, x + 1) > 0 for x in range(w)])))
else:
    black = sum(1 for x in range(0, w, 2) for y in range(0, h, 2) if px(x, y) == (0, 0, 0))
    colours = len({px(x, y) for x in range(0, w, 2) for y in range(0, h, 2)})
    print(black, colours)
PY
}

xdotool type --delay 30 "ListPlot([1,2,2,3],histogram)"
xdotool key --delay 50 Return
sleep 0.8
capture 0
bars=$(inspect "$shots/0.png" bars)
[ "$bars" = 3 ] || { echo "the histogram shows $bars bars (blue runs)"; exit 1; }

xdotool key Escape
sleep 0.3
xdotool type --delay 30 "FractalPlot(z^2+c)"
xdotool key --delay 50 Return
sleep 1.5
capture 1
read -r black colours < <(inspect "$shots/1.png" fractal)
[ "$black" -gt 100 ] && [ "$colours" -gt 8 ] || { echo "fractal: $black black pixels, $colours colours"; exit 1; }

echo ok
