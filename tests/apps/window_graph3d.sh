#!/usr/bin/env bash
# The 3D graph page in the notebook window on a virtual X display: an entry
# Plot3D(sin(x)*cos(y)) evaluated with Enter opens its surface over the
# notebook; the program's own screenshots (the Print key) show the shaded
# surface and its axes, the arrow keys rotate it (the picture changes and
# the surface stays), "s" switches to the mesh alone, and Escape goes back
# to the notebook.
# Usage: window_graph3d.sh VANTREL_CLI VANTREL   (exit 77: skipped)
set -euo pipefail

program="${2:-}"
source "$(dirname "$0")/xvfb_session.sh"
start_window

# Counts the pixels of the surface (strongly blue or red: the two colours of
# its gradient, shaded) and of the x axis (pure green) in a screenshot.
count() { python3 "$(dirname "$0")/png_pixels.py" count "$1" surface axis; }

xdotool type --delay 30 "Plot3D(sin(x)*cos(y))"
xdotool key --delay 50 Return
sleep 1
capture 0
read -r surface axis <<<"$(count "$shots/0.png")"
[ "$surface" -gt 5000 ] || { echo "no surface on the 3D page ($surface pixels)"; exit 1; }
[ "$axis" -gt 20 ] || { echo "no x axis on the 3D page ($axis pixels)"; exit 1; }

xdotool key --delay 80 Right Right Up
sleep 0.5
capture 1
cmp -s "$shots/0.png" "$shots/1.png" && { echo "rotating by keys changed nothing"; exit 1; }
read -r rotated _ <<<"$(count "$shots/1.png")"
[ "$rotated" -gt 5000 ] || { echo "surface lost after rotating ($rotated pixels)"; exit 1; }

# "s": the mesh alone, far fewer coloured pixels than the filled surface.
xdotool type --delay 50 "s"
sleep 0.5
capture 2
read -r mesh _ <<<"$(count "$shots/2.png")"
[ "$mesh" -lt $((rotated / 2)) ] && [ "$mesh" -gt 200 ] || { echo "style 'Lines' shows $mesh pixels"; exit 1; }

xdotool key Escape
sleep 0.5
capture 3
read -r back _ <<<"$(count "$shots/3.png")"
[ "$back" -lt 50 ] || { echo "3D page still shown after Escape ($back pixels)"; exit 1; }
echo ok
