#!/usr/bin/env bash
# vantrel-cli --png draws entries as formulas into a PNG file of fitting size,
# and reports entries it cannot show without writing a broken file.
set -euo pipefail
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# Prints "width height" of a PNG file, or fails when it is not a PNG.
png_size() { python3 "$(dirname "$0")/png_pixels.py" size "$1"; }

"$cli" --png "$dir/one.png" -e '(x^2+1)/(x-1)+√(2)'
read -r w h < <(png_size "$dir/one.png")
# A stacked fraction is at least two text lines high and wider than tall.
[ "$h" -ge 40 ] && [ "$w" -gt "$h" ] || { echo "unexpected size $w x $h"; exit 1; }

# Two entries are drawn one under the other; a larger scale gives a larger image.
"$cli" --png "$dir/two.png" -e '(x^2+1)/(x-1)+√(2)' -e 'x^2'
read -r w2 h2 < <(png_size "$dir/two.png")
[ "$h2" -gt "$h" ] || { echo "second entry not added"; exit 1; }
"$cli" --png "$dir/big.png" --scale 2 -e '(x^2+1)/(x-1)+√(2)'
read -r w3 h3 < <(png_size "$dir/big.png")
[ "$w3" -gt "$w" ] && [ "$h3" -gt "$h" ] || { echo "scale ignored"; exit 1; }

# Entries from standard input.
printf 'a+b\n\nsin(x)\n' | "$cli" --png "$dir/stdin.png"
png_size "$dir/stdin.png" > /dev/null

# The number settings hold: 1/3 is a stacked fraction, in decimal form one
# line of text; the decimal form follows --decimal and number-mode alike.
"$cli" --png "$dir/exact.png" -e '1/3'
"$cli" --png "$dir/dec.png" --decimal -e '1/3'
"$cli" --png "$dir/mode.png" --set number-mode=decimals -e '1/3'
read -r _ he < <(png_size "$dir/exact.png")
read -r _ hd < <(png_size "$dir/dec.png")
read -r _ hm < <(png_size "$dir/mode.png")
[ "$hd" -lt "$he" ] && [ "$hm" -eq "$hd" ] || { echo "decimal form not drawn ($he, $hd, $hm)"; exit 1; }
if "$cli" --png "$dir/x.png" --set notation=bogus -e 'x' 2> /dev/null; then echo "bad setting accepted"; exit 1; fi

# A syntax error is reported and leaves no file when nothing could be drawn.
if "$cli" --png "$dir/bad.png" -e '2+*' 2> "$dir/err.txt"; then echo "bad entry accepted"; exit 1; fi
grep -q "Syntax Error" "$dir/err.txt"
[ ! -e "$dir/bad.png" ] || { echo "file written for a bad entry"; exit 1; }

# Bad arguments and unwritable files fail with a message.
if "$cli" --png 2> /dev/null; then echo "missing file name accepted"; exit 1; fi
if "$cli" --png "$dir/x.png" --scale 100 -e 'x' 2> /dev/null; then echo "bad scale accepted"; exit 1; fi
if "$cli" --png "$dir/no/such/dir.png" -e 'x' 2> "$dir/err.txt"; then echo "unwritable path accepted"; exit 1; fi
grep -q "cannot write" "$dir/err.txt"
echo ok
