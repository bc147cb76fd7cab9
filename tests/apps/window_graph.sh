#!/usr/bin/env bash
# The graph page in the notebook window on a virtual X display: an entry
# Plot(x^2) evaluated with Enter opens its graph over the notebook; the
# program's own screenshots (the Print key) show the curve, arrow keys and
# "+" move and zoom it (the picture changes), and Escape goes back to the
# notebook (no curve). Then "sin(x)" with Ctrl+Enter (the "Plot" soft key) opens a
# graph too.
# Usage: window_graph.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

# Counts the pixels of the curve colour (blue) in a screenshot.
curve_pixels() { python3 "$(dirname "$0")/png_pixels.py" count "$1" blue; }

xdotool type --delay 30 "Plot(x^2)"
xdotool key --delay 50 Return
sleep 0.8
capture 0
first=$(curve_pixels "$shots/0.png")
[ "$first" -gt 100 ] || { echo "no curve on the graph page ($first pixels)"; exit 1; }

xdotool key --delay 80 Up Up Left
xdotool type --delay 50 "++"
sleep 0.5
capture 1
cmp -s "$shots/0.png" "$shots/1.png" && { echo "moving and zooming changed nothing"; exit 1; }
moved=$(curve_pixels "$shots/1.png")
[ "$moved" -gt 100 ] || { echo "curve lost after moving ($moved pixels)"; exit 1; }

xdotool key Escape
sleep 0.5
capture 2
back=$(curve_pixels "$shots/2.png")
[ "$back" -lt 20 ] || { echo "graph still shown after Escape ($back pixels)"; exit 1; }

xdotool type --delay 30 "sin(x)"
xdotool key ctrl+Return
sleep 0.8
capture 3
plotted=$(curve_pixels "$shots/3.png")
[ "$plotted" -gt 100 ] || { echo "the Plot key drew no graph ($plotted pixels)"; exit 1; }
echo ok
