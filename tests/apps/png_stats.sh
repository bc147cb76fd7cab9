#!/usr/bin/env bash
# vantrel-cli --png draws statistics and fractal pages: the histogram of
# 1, 2, 2, 3 has three bars with the middle one twice as tall, three data
# sets make three stacked boxes, list and normal probability plots mark
# their points, and the default fractal is black (inside) at c = 0 with
# escape colours at the corners. Data that fits no form draws no graph.
set -euo pipefail
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Decodes an 8-bit RGB PNG and runs a check on its pixels.
check_png() {
  python3 - "$@" <<'PY'
import struct, sys, zlib
path, check = sys.argv[1], sys.argv[2]
data = open(path, "rb").read()
assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
w, h, depth, colour = struct.unpack(">IIBB", data[16:26])
assert depth == 8 and colour == 2, "not 8-bit RGB"
pos, idat = 8, b""
while pos < len(data):
    n = struct.unpack(">I", data[pos:pos + 4])[0]
    if data[pos + 4:pos + 8] == b"IDAT":
        idat += data[pos + 8:pos + 8 + n]
    pos += 12 + n
raw = zlib.decompress(idat)
rows, prev, stride = [], bytearray(w * 3), w * 3
for y in range(h):
    f = raw[y * (stride + 1)]
    line = bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
    for i in range(stride):
        a = line[i - 3] if i >= 3 else 0
        b = prev[i]
        c = prev[i - 3] if i >= 3 else 0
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
# The colour of a single data set: blue (0xFF0000 as 0x00BBGGRR).
red = lambda p: p[2] > 200 and p[0] < 60 and p[1] < 60
def runs(flags):
    out, start = [], None
    for i, f in enumerate(flags + [False]):
        if f and start is None: start = i
        if not f and start is not None: out.append((start, i)); start = None
    return out
if check == "size":
    print(w, h)
elif check == "histogram":
    heights = [sum(1 for y in range(h) if red(px(x, y))) for x in range(w)]
    bars = runs([v > 0 for v in heights])
    assert len(bars) == 3, f"bars {bars}"
    tall = [max(heights[a:b]) for a, b in bars]
    assert abs(tall[1] - 2 * tall[0]) <= 3 and abs(tall[2] - tall[0]) <= 1, f"bar heights {tall}"
elif check == "boxes":
    # Several data sets take colours from blue to red.
    coloured = lambda p: max(p) - min(p) > 120
    bands = runs([any(coloured(px(x, y)) for x in range(w)) for y in range(h)])
    assert len(bands) == 3, f"bands {bands}"
elif check == "marks":
    count = sum(1 for x in range(w) for y in range(h) if red(px(x, y)))
    assert count >= 9 * int(sys.argv[3]), f"{count} red pixels"
elif check == "fractal":
    inside = px(w * 5 // 8, h // 2)  # c = 0 on -2.5 .. 1.5 by 1.5 .. -1.5
    assert inside == (0, 0, 0), f"c = 0 is {inside}"
    assert px(0, 0) != (0, 0, 0), "the corner escapes"
    colours = {px(x, y) for x in range(0, w, 3) for y in range(0, h, 3)}
    assert len(colours) > 8, f"only {len(colours)} colours"
PY
}

"$cli" --png "$dir/hist.png" --size 200x150 -e 'ListPlot([1,2,2,3], histogram)'
read -r w h < <(check_png "$dir/hist.png" size)
[ "$w" = 200 ] && [ "$h" = 150 ] || { echo "histogram is $w x $h"; exit 1; }
check_png "$dir/hist.png" histogram
"$cli" --png "$dir/box.png" --size 200x150 -e 'ListPlot([[1,2,3,4],[2,4,6,8],[1,5,5,9]], box)'
check_png "$dir/box.png" boxes
"$cli" --png "$dir/list.png" --size 200x150 -e 'ListPlot([1,4,9,16])'
check_png "$dir/list.png" marks 4
"$cli" --png "$dir/normal.png" --size 200x150 -e 'ListPlot([5,1,3,2,4], normal)'
check_png "$dir/normal.png" marks 5
"$cli" --png "$dir/fractal.png" --size 160x120 -e 'FractalPlot(z^2+c)'
check_png "$dir/fractal.png" fractal
"$cli" --png "$dir/fractal2.png" --size 160x120 -e 'c+z^2'  --plot
cmp -s "$dir/fractal.png" "$dir/fractal2.png" || { echo "c+z^2 draws another picture"; exit 1; }

if "$cli" --png "$dir/bad.png" -e 'ListPlot([x, 2], histogram)' 2> "$dir/err.txt"; then
  echo "a list with a variable drew a histogram"; exit 1
fi
[ ! -e "$dir/bad.png" ] || grep -q "Plot" "$dir/err.txt" || { cat "$dir/err.txt"; exit 1; }
echo ok
