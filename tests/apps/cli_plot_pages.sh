#!/usr/bin/env bash
# The page each plot command or plain entry with the "Plot" key gets, and the
# items made, through vantrel-cli --jsonl (the same routing as the window),
# with the messages of failing commands. Pages whose module has not landed
# yet may answer "Not yet implemented" instead (marked "or NYI").
set -euo pipefail
cli="$1"
dir="$(mktemp -d)"
trap 'rm -rf "$dir"' EXIT

# check FILE: each line "input|expected" against the --jsonl output, where
# expected is "Page name:items" or "!message", "-" for nothing plotted.
check() {
  python3 - "$1" "$2" <<'PY'
import json, sys
cases = [l.rstrip("\n").split("|") for l in open(sys.argv[1]) if l.strip()]
outs = [json.loads(l) for l in open(sys.argv[2])]
assert len(cases) == len(outs), (len(cases), len(outs))
bad = 0
for (text, want), o in zip(cases, outs):
    got = ("!" + o["message"]) if o["status"] != "ok" else \
          (f'{o["page"]}:{o["items"]}' if "page" in o else "-")
    options = want.split(" or ")
    if got not in options and not ("NYI" in options and got == "!Not yet implemented"):
        print(f"{text}: expected {want}, got {got}")
        bad += 1
sys.exit(1 if bad else 0)
PY
}

run() {  # run CASES [options...]: the inputs of CASES as entries, in one session
  local cases="$1"; shift
  local args=()
  while IFS='|' read -r text _; do args+=(-e "$text"); done < "$cases"
  "$cli" --jsonl "$@" "${args[@]}" > "$dir/out.jsonl" || true
  check "$cases" "$dir/out.jsonl"
}

# Plot commands (entry numbers count from 1: Plot(1, 3) overlays the first
# and third entries).
cat > "$dir/commands.txt" <<'CASES'
Plot(sin(x))|Function 2D:1
Plot(x^2+y^2=4)|Implicit 2D:1
Plot(y<x^2)|Function 2D:1
Plot(x*y)|Contour 2D:1
Plot(1, 3)|Combined 2D:2
Plot(sin(x), [t, 0, 1])|Function 2D:1
Plot(sin(x), [x, 0, 1, 2, 3, 4, 5, 6])|!Window
Plot(sin(x), [2, 0, 1])|!Graphing variables can only be letters
Plot(sin(x), [x, 0, ⅈ])|!Window values must be real numbers
Plot(x, [x, 0, 1], bogus)|!Unknown plot type
Plot(x, [x, 0, 1], implicit)|!Not yet implemented
Plot([cos(u), sin(u)], [u, 0, π], parametric)|Parametric 2D:1
Plot(θ, [θ, 0, 6], polar)|Polar 2D:1
Plot(sin(x), cos(x), x^2)|Function 2D:3
Plot(a*b*c)|!Unable to plot
Plot(1, 7)|!Unable to plot
Plot(2, 17)|!Unable to plot
FunctionPlot(sin(x))|Function 2D:1
ImplicitPlot(x^2-y^2=1)|Implicit 2D:1
VectorPlot([y, -x])|Vector 2D:1
ParametricPlot([cos(u), sin(u)])|Parametric 2D:1
ImagePlot([[0, 1], [1, 0]])|Image:1
ImagePlot([[0, 1]], color)|Image:1
ImagePlot([[0, 1]], [[1, 1]], [[0, 1]])|Image:1
ImagePlot([[1, 2], [3]])|!Unable to plot
Plot3D(x*y)|Function 3D:1 or NYI
Plot3D(e, [u, 0, 1], [v, 0, 1], cylindrical)|Cylindrical 3D:1 or NYI
Plot3D(u, [u, 0, 1], [v, 0, 1], polar)|!Unknown plot type
ListPlot([1, 2, 3])|List:1 or NYI
ListPlot([1, 2, 3], [4, 5, 6], scatter)|List:1 or NYI
ListPlot([1, 2, 3], histogram)|Histogram:1 or NYI
ListPlot([1, 2, 3], box)|Box:1 or NYI
ListPlot([1, 2, 3], normal)|Probability:1 or NYI
ListPlot3D([1, 2], [3, 4], [5, 6])|Scatter 3D:1 or NYI
ListPlot([x, 2], histogram)|-
ListPlot3D([x], [1], [2])|-
FractalPlot(z^2+c)|Fractal:1 or NYI
CASES
run "$dir/commands.txt"

# Plain entries with the "Plot" key: classification by free variables. (An
# entry "x=..." would assign x, so equations here never start with a bare
# variable.)
cat > "$dir/key.txt" <<'CASES'
sin(x)|Function 2D:1
sin(x+T)|Function 2D:1
[1, 2, 3]+T|Function 2D:3
x^2+y^2=4|Implicit 2D:1
y<x^2|Function 2D:1
x^2=y^2+1|Implicit 2D:1
y^2=x+1|Implicit 2D:1
r/2=θ|Polar 2D:1
θ|Polar 2D:1
[cos(u), sin(u)]|Parametric 2D:1
5|Function 2D:1
a*b*c|!Unable to plot
x*y|Function 3D:1 or NYI
x+y+z=1|Function 3D:1 or NYI
r*θ|Cylindrical 3D:1 or NYI
[1, 2, 3]|List:1 or NYI
z^2+c|Fractal:1 or NYI
CASES
run "$dir/key.txt" --plot

# A kind picked as in the window's Entry menu (--page GROUP/KIND): the
# result goes to that page as it is, whatever its variables; a parametric
# page splits a list into its lines x=, y= (and z=) and cannot draw one line.
pages() {  # pages KIND CASES...: each "input|expected" with --page KIND
  local kind="$1"; shift
  printf '%s\n' "$@" > "$dir/page.txt"
  run "$dir/page.txt" --page "$kind"
}
pages 2D/Parametric '[cos(u), sin(u)]|Parametric 2D:1' 'u^2|!Unable to plot'
pages 3D/Parametric '[cos(u), sin(u), u/4]|Parametric 3D:1'
pages 3d/function 'x*y|Function 3D:1' 'sin(x)|Function 3D:1'
pages 2D/Contour 'x*y|Contour 2D:1'
pages 2D/Polar 'sin(4θ)|Polar 2D:1'
pages Statistics/Histogram '[1, 2, 2, 3]|Histogram:1'
pages Statistics/Box 'sin(x)|-'
if "$cli" --page 2D/Nothing -e 1 2> /dev/null; then echo "--page took an unknown kind"; exit 1; fi
if "$cli" --page Scripting/Script -e 1 2> /dev/null; then echo "--page took a kind of no graph"; exit 1; fi
