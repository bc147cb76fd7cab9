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

shots="$VANTREL_HOME/Documents/Vantrel"
capture() {  # capture N: the program's screenshot number N
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$1.png" ] && break; sleep 0.1; done
  [ -s "$shots/$1.png" ] || { echo "no screenshot $1"; cat "$work/app.log"; exit 1; }
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$shots/$1.png" "${VANTREL_KEEP_SCREENSHOT}-$1.png"
  return 0
}

# Prints facts about a screenshot: "bars N" (runs of columns holding red) or
# "fractal BLACK COLOURS" (black pixels and distinct colours).
inspect() {
  python3 - "$1" "$2" <<'PY'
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
raw, stride, prev, rows = zlib.decompress(idat), w * 3, bytearray(w * 3), []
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
    rows.append(line)
    prev = line
px = lambda x, y: tuple(rows[y][3 * x:3 * x + 3])
if sys.argv[2] == "bars":
    red = [any(px(x, y)[2] > 200 and px(x, y)[0] < 60 and px(x, y)[1] < 60 for y in range(h)) for x in range(w)]
    print(sum(1 for x in range(w) if red[x] and (x == 0 or not red[x - 1])))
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
