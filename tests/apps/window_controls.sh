#!/usr/bin/env bash
# The parameter-control strip in the notebook window on a virtual X display.
# A user types Scroll(a,1,10,1), a new line, sin(a*x) and plots: the graph
# opens with the scroll bar in a row at the bottom of the window. A click on
# the bar, a drag along it and Ctrl+Home each change a and the graph (the
# program's screenshots, cropped to the graph, differ); back at a = 1 the
# graph is the first one again. Then Animate(k,0,50) with Plot(sin(x+k))
# moves on its own: screenshots taken apart differ, and so do the images of
# one screenshot with "Multiple Captures".
# Usage: window_controls.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

shots="$VANTREL_HOME/Documents/Vantrel"
next=0
capture() {  # capture NAME: one Print, its first image kept as $work/NAME.png
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$next.png" ] && break; sleep 0.1; done
  [ -s "$shots/$next.png" ] || { echo "no screenshot $next"; cat "$work/app.log"; exit 1; }
  sleep 0.3  # an animated graph gives several images per Print
  cp "$shots/$next.png" "$work/$1.png"
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$shots/$next.png" "${VANTREL_KEEP_SCREENSHOT}-$1.png"
  first=$next
  next=$(find "$shots" -name '*.png' | wc -l)
  return 0
}
same() { cmp -s "$work/$1.png" "$work/$2.png"; }

xdotool type --delay 30 "Scroll(a,1,10,1)"
xdotool key shift+Return
xdotool type --delay 30 "sin(a*x)"
xdotool key ctrl+Return
sleep 0.8
capture start  # a = 1

# The strip's one row is at the bottom of the window, its bar across most
# of the width (the variable's name at the left, the value at the right).
eval "$(xdotool getwindowgeometry --shell "$window")"
y=$((HEIGHT - 8))
xdotool mousemove --window "$window" $((WIDTH * 6 / 10)) "$y" click 1
sleep 0.5
capture clicked
same start clicked && { echo "a click on the scroll bar did not change the graph"; exit 1; }

xdotool mousemove --window "$window" $((WIDTH * 6 / 10)) "$y" mousedown 1
for step in 5 4 3; do
  sleep 0.1
  xdotool mousemove --window "$window" $((WIDTH * step / 10)) "$y"
done
sleep 0.1
xdotool mouseup 1
sleep 0.5
capture dragged
same clicked dragged && { echo "dragging the scroll bar did not change the graph"; exit 1; }
same start dragged && { echo "the drag went back to the start"; exit 1; }

xdotool key ctrl+Home
sleep 0.5
capture home  # a = 1 again
same start home || { echo "Ctrl+Home did not bring back the graph of a = 1"; exit 1; }

xdotool key Escape
sleep 0.3
xdotool type --delay 30 "Animate(k,0,50); Plot(sin(x+k))"
xdotool key Return
sleep 0.5
capture anim1
sleep 0.4
capture anim2
same anim1 anim2 && { echo "the animation did not move"; exit 1; }
# With "Multiple Captures" one Print saves consecutive steps of the animation.
images=$((next - first))
if [ "$images" -gt 1 ]; then
  cmp -s "$shots/$first.png" "$shots/$((first + 1)).png" && { echo "consecutive images are the same"; exit 1; }
fi
echo ok
