#!/usr/bin/env bash
# The page kinds of the Entry menu in the notebook window on a virtual X
# display: the entry [cos(u),sin(u)], with "2D" -> "Parametric" picked from
# the entry menu by the keyboard (Shift+F10, "2" opens the submenu, Down,
# Enter), opens the "Parametric 2D" page over the notebook with its curve
# (the program's own screenshot), and Escape goes back to the notebook.
# Usage: window_entry_menu.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

shots="$VANTREL_HOME/Documents/Vantrel"
capture() {  # capture N: the program's screenshot number N
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$1.png" ] && break; sleep 0.1; done
  [ -s "$shots/$1.png" ] || { echo "no screenshot $1"; cat "$work/app.log"; exit 1; }
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$shots/$1.png" "${VANTREL_KEEP_SCREENSHOT}-$1.png"
  return 0
}

# The curve's pixels (blue) and the width and height of the box they fill.
curve() {
  PYTHONPATH="$(dirname "$0")" python3 - "$1" <<'PY'
import sys
import png_pixels
image = png_pixels.read(sys.argv[1])
blue = png_pixels.COLOURS["blue"]
xs, ys = [], []
for y in range(image.height):
    for x in range(image.width):
        if blue(image.pixel(x, y)):
            xs.append(x)
            ys.append(y)
print(len(xs), (max(xs) - min(xs)) if xs else 0, (max(ys) - min(ys)) if ys else 0)
PY
}

xdotool type --delay 30 "[cos(u),sin(u)]"
xdotool key --delay 80 shift+F10
xdotool type --delay 80 "2"
xdotool key --delay 80 Down Return
sleep 0.8
title="$(xdotool getwindowname "$window")"
case "$title" in
  *"Parametric 2D"*) ;;
  *) echo "the window shows '$title', not the Parametric 2D page"; exit 1 ;;
esac
capture 0
read -r pixels width height <<<"$(curve "$shots/0.png")"
[ "$pixels" -gt 100 ] || { echo "no curve on the parametric page ($pixels pixels)"; exit 1; }
# The unit circle: a closed curve about as wide as high, not a line.
[ "$width" -gt 40 ] && [ "$height" -gt 40 ] || { echo "the curve spans $width x $height pixels"; exit 1; }

xdotool key Escape
sleep 0.5
capture 1
read -r back _ _ <<<"$(curve "$shots/1.png")"
[ "$back" -lt 20 ] || { echo "graph still shown after Escape ($back pixels)"; exit 1; }
echo ok
