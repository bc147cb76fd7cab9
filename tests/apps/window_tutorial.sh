#!/usr/bin/env bash
# The tutorials in the notebook window on a virtual X display. The first
# start of a fresh VANTREL_HOME parks the (empty) notebook in Backup01.vt and
# shows "Basics" in a panel under the entries (checked in the program's own
# screenshot, taken with the main menu open so that it is not cropped to the
# entries). Text typed in the tutorial is then killed with the program
# (kill -9): the next start must bring back the user's notebook, not the
# tutorial's, and shows "Basics" again; Escape closes it, and an entry typed
# then is what the notebook holds after a normal end.
# Usage: window_tutorial.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window keep-tutorial

# Rows of the screenshot's left half drawn in the panel's frame colour
# (the line at the panel's top and its bold title "Tutorial: Basics").
panel_rows() {
  PYTHONPATH="$(dirname "$0")" python3 - "$1" <<'PY'
import sys
from png_pixels import read
image = read(sys.argv[1])
w, h = image.width, image.height
frame = lambda p: abs(p[0] - 40) < 12 and abs(p[1] - 90) < 12 and abs(p[2] - 200) < 12
line_rows, title_pixels = 0, 0
for y in range(h):
    blue = image.count(frame, 0, y, w * 2 // 5, y + 1)
    if blue >= w * 2 // 5 - 2: line_rows += 1
    elif y > h // 3: title_pixels += blue
print(line_rows, title_pixels)
PY
}

# The first start parked the notebook and shows the panel.
[ -s "$VANTREL_HOME/Backup01.vt" ] || { echo "no Backup01.vt: no tutorial started"; ls -la "$VANTREL_HOME"; exit 1; }
xdotool key F10
sleep 0.3
capture 0
read -r line title < <(panel_rows "$shots/0.png")
echo "panel: $line frame rows, $title title pixels"
[ "$line" -ge 1 ] && [ "$title" -gt 40 ] || { echo "the tutorial panel is not shown at the first start"; exit 1; }
xdotool key Escape  # closes the menu, not the tutorial
sleep 0.2

# Work in the tutorial: Next, then its first expression; wait past the
# recovery interval and kill the program.
xdotool key F1
xdotool type --delay 30 "3/12"
xdotool key --delay 50 Return
sleep 2.5
kill -KILL "$app_pid"
wait "$app_pid" 2>/dev/null || true

# The next start: the user's notebook (not the tutorial's), "Basics" again
# because the first run never ended normally.
start_window keep-tutorial
[ -s "$VANTREL_HOME/Backup01.vt" ] || { echo "no tutorial at the start after the kill"; exit 1; }
xdotool key F10
sleep 0.3
capture 0
read -r line title < <(panel_rows "$shots/0.png")
[ "$line" -ge 1 ] && [ "$title" -gt 40 ] || { echo "the tutorial panel is not shown after the kill"; exit 1; }
xdotool key Escape  # the menu
sleep 0.2
xdotool key Escape  # the tutorial
sleep 0.3
xdotool type --delay 30 "12345+67"
xdotool key --delay 50 Return
sleep 0.3
xdotool key F10
sleep 0.3
capture 1
read -r line title < <(panel_rows "$shots/1.png")
[ "$line" -eq 0 ] || { echo "the panel is still shown after Escape"; exit 1; }
xdotool key Escape
for _ in 1 2 3; do
  xdotool key ctrl+q
  for _ in $(seq 100); do kill -0 "$app_pid" 2>/dev/null || break 2; sleep 0.1; done
done
wait "$app_pid" || { echo "the program ended with an error"; cat "$work/app.log"; exit 1; }
app_pid=""

backup="$VANTREL_HOME/Backup00.vt"
grep -q "12345+67" "$backup" || { echo "the user's entry is not in the notebook"; cat "$backup"; exit 1; }
if grep -q "3/12" "$backup"; then echo "the tutorial's notebook took the user's place"; cat "$backup"; exit 1; fi
echo "window tutorial test passed"
