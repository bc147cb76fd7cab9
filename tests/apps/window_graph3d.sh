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

shots="$VANTREL_HOME/Documents/Vantrel"
capture() {  # capture N: the program's screenshot number N
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$1.png" ] && break; sleep 0.1; done
  [ -s "$shots/$1.png" ] || { echo "no screenshot $1"; cat "$work/app.log"; exit 1; }
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$shots/$1.png" "${VANTREL_KEEP_SCREENSHOT}-$1.png"
  return 0
}

# Counts the pixels of the surface (strongly blue or red: the two colours of
# its gradient, shaded) and of the x axis (pure green) in a screenshot.
count() {
  python3 - "$1" <<'PY'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
pos, idat = 8, b""
while pos < len(data):
    n, kind = struct.unpack(">I4s", data[pos:pos + 8])
    if kind == b"IHDR":
        w, h, depth, colour = struct.unpack(">IIBB", data[pos + 8:pos + 18])
        assert depth == 8 and colour == 2
    if kind == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw, stride, prev = zlib.decompress(idat), w * 3, bytearray(w * 3)
surface = axis = 0
for y in range(h):
    f = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b, c = prev[i], (prev[i - 3] if i >= 3 else 0)
        if f == 1: line[i] = (line[i] + a) & 255
        elif f == 2: line[i] = (line[i] + b) & 255
        elif f == 3: line[i] = (line[i] + (a + b) // 2) & 255
        elif f == 4:
            p = a + b - c
            pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
            line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
    for x in range(w):
        r, g, b = line[3 * x], line[3 * x + 1], line[3 * x + 2]
        if g < 40 and max(r, b) > 90: surface += 1
        if g > 200 and r < 40 and b < 40: axis += 1
    prev = line
print(surface, axis)
PY
}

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
