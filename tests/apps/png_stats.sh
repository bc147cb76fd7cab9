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

# Runs a check on the pixels of a PNG (see png_pixels.py).
check_png() {
  PYTHONPATH="$(dirname "$0")" python3 - "$@" <<'PY'
import sys
from png_pixels import read, runs, COLOURS
image = read(sys.argv[1])
check, w, h, px = sys.argv[2], image.width, image.height, image.pixel
blue = COLOURS["blue"]  # the colour of a single data set
if check == "histogram":
    heights = [image.count(blue, x, 0, x + 1) for x in range(w)]
    bars = runs([v > 0 for v in heights])
    assert len(bars) == 3, f"bars {bars}"
    tall = [max(heights[a:b]) for a, b in bars]
    assert abs(tall[1] - 2 * tall[0]) <= 3 and abs(tall[2] - tall[0]) <= 1, f"bar heights {tall}"
elif check == "boxes":
    # Several data sets take colours from blue to red.
    coloured = lambda p: max(p) - min(p) > 120
    bands = runs([image.count(coloured, 0, y, w, y + 1) > 0 for y in range(h)])
    assert len(bands) == 3, f"bands {bands}"
elif check == "marks":
    count = image.count(blue)
    assert count >= 9 * int(sys.argv[3]), f"{count} blue pixels"
elif check == "fractal":
    inside = px(w * 5 // 8, h // 2)  # c = 0 on -2.5 .. 1.5 by 1.5 .. -1.5
    assert inside == (0, 0, 0), f"c = 0 is {inside}"
    assert px(0, 0) != (0, 0, 0), "the corner escapes"
    colours = {px(x, y) for x in range(0, w, 3) for y in range(0, h, 3)}
    assert len(colours) > 8, f"only {len(colours)} colours"
PY
}

"$cli" --png "$dir/hist.png" --size 200x150 -e 'ListPlot([1,2,2,3], histogram)'
read -r w h < <(python3 "$(dirname "$0")/png_pixels.py" size "$dir/hist.png")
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

# --regression draws data on the "Regression" page with the model's curve
# (red) over the points; other entries are drawn as without it. A fit that
# fails is reported, and the data are drawn alone.
pixels="$(dirname "$0")/png_pixels.py"
"$cli" --png "$dir/fit.png" --size 200x150 --regression linear -e '[[1, 2, 3, 4], [2, 4, 6, 8.5]]'
read -r blue red < <(python3 "$pixels" count "$dir/fit.png" blue red)
[ "$blue" -ge 36 ] && [ "$red" -gt 150 ] || { echo "regression page: $blue data, $red curve pixels"; exit 1; }
"$cli" --png "$dir/fit2.png" --size 200x150 --regression quadratic -e 'ListPlot([1, 2, 3, 4, 5], [1, 4, 9, 16, 25])'
[ "$(python3 "$pixels" count "$dir/fit2.png" red)" -gt 150 ] || { echo "no quadratic curve"; exit 1; }
"$cli" --png "$dir/plain.png" --size 200x150 --regression cubic -e 'Plot(sin(x))'
"$cli" --png "$dir/plain2.png" --size 200x150 -e 'Plot(sin(x))'
cmp -s "$dir/plain.png" "$dir/plain2.png" || { echo "--regression changed a function graph"; exit 1; }
if "$cli" --png "$dir/nofit.png" --size 200x150 --regression logarithmic -e 'ListPlot([-1, 2, 3], [1, 2, 3])' \
     2> "$dir/err.txt"; then
  echo "a failed fit was reported as success"; exit 1
fi
grep -q "Regression: the model needs positive values" "$dir/err.txt" || { cat "$dir/err.txt"; exit 1; }
[ "$(python3 "$pixels" count "$dir/nofit.png" red)" -eq 0 ] || { echo "a curve for a failed fit"; exit 1; }
for bad in '' bogus Linear; do
  if "$cli" --png "$dir/x.png" --regression $bad -e '[1, 2]' 2> /dev/null; then echo "--regression '$bad' accepted"; exit 1; fi
done

if "$cli" --png "$dir/bad.png" -e 'ListPlot([x, 2], histogram)' 2> "$dir/err.txt"; then
  echo "a list with a variable drew a histogram"; exit 1
fi
[ ! -e "$dir/bad.png" ] || grep -q "Plot" "$dir/err.txt" || { cat "$dir/err.txt"; exit 1; }
echo ok
