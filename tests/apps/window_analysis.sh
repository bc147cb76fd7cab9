#!/usr/bin/env bash
# Graph analysis and the trace cursor in the notebook window on a virtual X
# display, driven by keys: Plot(x^2-4) opens its graph; "z" marks the zeros
# and selects the first, whose label is drawn in the highlight green; Right
# selects the other zero (the label moves); "z" again removes markers and
# label. Tab twice gives the Trace tool, whose cross follows the Right key.
# Usage: window_analysis.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

shot=0
png=""
next_shot() {  # the program's next screenshot, its path in $png
  capture "$shot"
  png="$shots/$shot.png"
  shot=$((shot + 1))
}

# Pixels of the highlight green in a screenshot.
green_pixels() { python3 "$(dirname "$0")/png_pixels.py" count "$1" green; }

xdotool type --delay 30 "Plot(x^2-4)"
xdotool key --delay 50 Return
sleep 0.8
next_shot; plain="$png"
[ "$(green_pixels "$plain")" -eq 0 ] || { echo "highlight green before any analysis"; exit 1; }

xdotool type --delay 50 "z"
sleep 0.5
next_shot; first="$png"
green=$(green_pixels "$first")
[ "$green" -gt 100 ] || { echo "no label of the selected zero ($green green pixels)"; exit 1; }

xdotool key Right
sleep 0.5
next_shot; second="$png"
[ "$(green_pixels "$second")" -gt 100 ] || { echo "the label went away on Right"; exit 1; }
cmp -s "$first" "$second" && { echo "Right did not select the other zero"; exit 1; }

xdotool type --delay 50 "z"
sleep 0.5
next_shot; off="$png"
[ "$(green_pixels "$off")" -eq 0 ] || { echo "the label stayed after switching zeros off"; exit 1; }
cmp -s "$plain" "$off" || { echo "markers stayed after switching zeros off"; exit 1; }

xdotool key --delay 80 Tab Tab
sleep 0.5
next_shot; trace="$png"
cmp -s "$off" "$trace" && { echo "the Trace tool drew nothing"; exit 1; }
xdotool key --delay 30 Right Right Right Right Right Right Right Right Right Right
sleep 0.5
next_shot; moved="$png"
cmp -s "$trace" "$moved" && { echo "the trace cross did not move"; exit 1; }
echo ok
