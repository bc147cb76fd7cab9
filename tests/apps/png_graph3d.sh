#!/usr/bin/env bash
# vantrel-cli --png draws 3D plot entries as their pages: a surface of the
# size asked for with its shaded gradient and the three axes, the same
# picture every time, each 3D command's page, and a refused window with its
# message and no file.
set -euo pipefail
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Prints the size of a PNG, its surface pixels (strongly blue or red, little
# green: the default gradient shaded) and its pixels that are not the white
# background.
stats() {
  read -r w h < <(python3 "$(dirname "$0")/png_pixels.py" size "$1")
  echo "$w $h $(python3 "$(dirname "$0")/png_pixels.py" count "$1" surface drawn)"
}

"$cli" --png "$dir/surface.png" --size 240x180 -e 'Plot3D(sin(x)*cos(y))'
read -r w h surface drawn < <(stats "$dir/surface.png")
[ "$w" = 240 ] && [ "$h" = 180 ] || { echo "surface picture is $w x $h"; exit 1; }
[ "$surface" -gt 8000 ] || { echo "no shaded surface ($surface pixels)"; exit 1; }
"$cli" --png "$dir/again.png" --size 240x180 -e 'Plot3D(sin(x)*cos(y))'
cmp -s "$dir/surface.png" "$dir/again.png" || { echo "the same surface drew differently"; exit 1; }

# Every 3D command reaches its page and draws (one picture under another;
# an entry that fails makes the run fail).
"$cli" --png "$dir/kinds.png" --size 200x160 \
  -e 'Plot3D([cos(u)*sin(v), sin(u)*sin(v), cos(v)], [u, 0, 2π], [v, 0, π], parametric)' \
  -e 'ParametricPlot3D([cos(u), sin(u), v], [u, 0, π], [v, -2, 2])' \
  -e 'SphericalPlot3D(3)' -e 'CylindricalPlot3D(r)' -e 'Plot3D(1/(x^2+y^2))' \
  -e 'ListPlot3D([1, 2, 3, 4], [3, 1, 2, -2], [0, 1, 4, 2])' || { echo "a 3D command failed"; exit 1; }
read -r _ h _ drawn < <(stats "$dir/kinds.png")
[ "$h" -ge $((6 * 160)) ] || { echo "not every 3D command drew a page ($h rows)"; exit 1; }
[ "$drawn" -gt 6000 ] || { echo "the 3D pages drew only $drawn pixels"; exit 1; }

# An empty range is refused: the message, and no picture.
if "$cli" --png "$dir/bad.png" -e 'Plot3D(x*y, [x, 1, 1], [y, 0, 1])' 2>"$dir/err"; then
  echo "an empty window was accepted"; exit 1
fi
grep -q "Plot: Window" "$dir/err" || { echo "unexpected message: $(cat "$dir/err")"; exit 1; }
[ ! -e "$dir/bad.png" ] || { echo "a picture was written for a refused window"; exit 1; }
echo ok
