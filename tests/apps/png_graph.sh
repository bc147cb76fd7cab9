#!/usr/bin/env bash
# vantrel-cli --png draws plot entries as graph pages: the size follows
# --size, tan(x) has no riser joining its branches across a pole, the curve
# of x^2 passes through the pixel of (1, 1), and bad plot commands fail with
# their messages and no file.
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
    kind = data[pos + 4:pos + 8]
    if kind == b"IDAT":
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
# The curve colour of a single function: blue (0xFF0000 as 0x00BBGGRR).
curve = lambda p: p[2] > 200 and p[0] < 60 and p[1] < 60
if check == "size":
    print(w, h)
elif check == "no-risers":
    for x in range(w):
        ys = [y for y in range(h) if curve(px(x, y))]
        assert not ys or ys[-1] - ys[0] < h * 3 // 4, f"riser in column {x}: {ys[0]}..{ys[-1]}"
    assert sum(1 for x in range(w) for y in range(h) if curve(px(x, y))) > h, "no curve drawn"
elif check == "square":
    # Window -5 .. 5 on 200 x 200: (1, 1) is pixel (120, 80).
    assert any(curve(px(120, 80 + d)) for d in (-1, 0, 1)), "x^2 misses (1,1)"
    assert not curve(px(120, 120)), "curve where y = -1"
PY
}

"$cli" --png "$dir/tan.png" -e 'Plot(tan(x))'
read -r w h < <(check_png "$dir/tan.png" size)
[ "$w" = 480 ] && [ "$h" = 360 ] || { echo "default graph size is $w x $h"; exit 1; }
check_png "$dir/tan.png" no-risers
"$cli" --png "$dir/poles.png" --size 300x240 -e 'Plot(1/x)'
check_png "$dir/poles.png" no-risers
"$cli" --png "$dir/steps.png" --size 300x240 -e 'Plot(floor(x))'
check_png "$dir/steps.png" no-risers
"$cli" --png "$dir/square.png" --size 200x200 -e 'Plot(x^2)'
check_png "$dir/square.png" square

# A graph and a formula stack in one image, the graph at its size.
"$cli" --png "$dir/both.png" --size 200x100 -e 'Plot(sin(x),cos(x))' -e '1/2'
read -r w h < <(check_png "$dir/both.png" size)
[ "$w" -ge 200 ] && [ "$h" -gt 120 ] || { echo "stacked image is $w x $h"; exit 1; }

# Bad plot commands fail with their messages and write nothing.
for bad in 'Plot(sin(x),[x,0,1,2,3,4,5,6])|Window' 'Plot(sin(x),[2,0,1])|Graphing variables can only be letters' \
           'Plot(sin(x),[x,0,ⅈ])|Window values must be real numbers' 'Plot(x,[x,0,1],bogus)|Unknown plot type' \
           'Plot(a*b*c)|Unable to plot'; do
  entry="${bad%%|*}"
  message="${bad#*|}"
  if "$cli" --png "$dir/bad.png" -e "$entry" 2> "$dir/err.txt"; then echo "accepted: $entry"; exit 1; fi
  grep -q "Plot: $message" "$dir/err.txt" || { echo "for $entry:"; cat "$dir/err.txt"; exit 1; }
  [ ! -e "$dir/bad.png" ] || { echo "file written for $entry"; exit 1; }
done
if "$cli" --png "$dir/x.png" --size 10x10 -e 'Plot(x)' 2> /dev/null; then echo "bad size accepted"; exit 1; fi
echo ok
