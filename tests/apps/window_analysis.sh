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

shots="$VANTREL_HOME/Documents/Vantrel"
shot=0
png=""
capture() {  # the program's next screenshot, its path in $png
  xdotool key Print
  for _ in $(seq 200); do [ -s "$shots/$shot.png" ] && break; sleep 0.1; done
  [ -s "$shots/$shot.png" ] || { echo "no screenshot $shot"; cat "$work/app.log"; exit 1; }
  png="$shots/$shot.png"
  [ -n "${VANTREL_KEEP_SCREENSHOT:-}" ] && cp "$png" "${VANTREL_KEEP_SCREENSHOT}-$shot.png"
  shot=$((shot + 1))
}

# count PNG WHAT: pixels of the highlight green (what=green) or the dark
# pixels of the cross and text (what=dark) in the middle band of the canvas.
count() {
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
raw, stride, prev, count = zlib.decompress(idat), w * 3, bytearray(w * 3), 0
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
        r, g, bl = line[3 * x], line[3 * x + 1], line[3 * x + 2]
        if sys.argv[2] == "green":
            count += g > 200 and r < 60 and bl < 60
    prev = line
print(count)
PY
}

xdotool type --delay 30 "Plot(x^2-4)"
xdotool key --delay 50 Return
sleep 0.8
capture; plain="$png"
[ "$(count "$plain" green)" -eq 0 ] || { echo "highlight green before any analysis"; exit 1; }

xdotool type --delay 50 "z"
sleep 0.5
capture; first="$png"
green=$(count "$first" green)
[ "$green" -gt 100 ] || { echo "no label of the selected zero ($green green pixels)"; exit 1; }

xdotool key Right
sleep 0.5
capture; second="$png"
[ "$(count "$second" green)" -gt 100 ] || { echo "the label went away on Right"; exit 1; }
cmp -s "$first" "$second" && { echo "Right did not select the other zero"; exit 1; }

xdotool type --delay 50 "z"
sleep 0.5
capture; off="$png"
[ "$(count "$off" green)" -eq 0 ] || { echo "the label stayed after switching zeros off"; exit 1; }
cmp -s "$plain" "$off" || { echo "markers stayed after switching zeros off"; exit 1; }

xdotool key --delay 80 Tab Tab
sleep 0.5
capture; trace="$png"
cmp -s "$off" "$trace" && { echo "the Trace tool drew nothing"; exit 1; }
xdotool key --delay 30 Right Right Right Right Right Right Right Right Right Right
sleep 0.5
capture; moved="$png"
cmp -s "$trace" "$moved" && { echo "the trace cross did not move"; exit 1; }
echo ok
