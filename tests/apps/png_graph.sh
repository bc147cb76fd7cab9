#!/usr/bin/env bash
# vantrel-cli --png draws plot entries as graph pages: the size follows
# --size, tan(x) has no riser joining its branches across a pole, the curve
# of x^2 passes through the pixel of (1, 1), and bad plot commands fail with
# their messages and no file.
set -euo pipefail
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Runs a check on the pixels of a PNG (see png_pixels.py).
check_png() {
  PYTHONPATH="$(dirname "$0")" python3 - "$@" <<'PY'
import sys
from png_pixels import read, COLOURS
image = read(sys.argv[1])
check, w, h, px = sys.argv[2], image.width, image.height, image.pixel
curve = COLOURS["blue"]  # the curve colour of a single function
if check == "no-risers":
    for x in range(w):
        ys = [y for y in range(h) if curve(px(x, y))]
        assert not ys or ys[-1] - ys[0] < h * 3 // 4, f"riser in column {x}: {ys[0]}..{ys[-1]}"
    assert image.count(curve) > h, "no curve drawn"
elif check == "square":
    # Window -5 .. 5 on 200 x 200: (1, 1) is pixel (120, 80).
    assert any(curve(px(120, 80 + d)) for d in (-1, 0, 1)), "x^2 misses (1,1)"
    assert not curve(px(120, 120)), "curve where y = -1"
PY
}
png_size() { python3 "$(dirname "$0")/png_pixels.py" size "$1"; }

"$cli" --png "$dir/tan.png" -e 'Plot(tan(x))'
read -r w h < <(png_size "$dir/tan.png")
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
read -r w h < <(png_size "$dir/both.png")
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
