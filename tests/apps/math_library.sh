#!/usr/bin/env bash
# The math library math.vtc: vantrel-cli run from the build finds the build's
# copy next to it; "math-library=off" leaves library calls unevaluated; a
# math.vtc in the program's folder ($VANTREL_HOME) overrides it and the
# folder's other code files load too; an installation finds its share
# folder's copy; a library source that does not compile fails with its file
# and line.
set -euo pipefail
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export VANTREL_HOME="$tmp/home"
mkdir -p "$VANTREL_HOME"
fail() { echo "FAIL: $*" >&2; exit 1; }

[ -f "$(dirname "$cli")/math.vtc" ] || fail "no math.vtc next to $cli"
out="$("$cli" -e 'Solve(x^2=9,x,1)')" || fail "library call: $out"
[ "$out" = "3" ] || fail "build's library: $out"
out="$("$cli" --set math-library=off -e 'nSolve(x^2=9,x,1)')" || fail "library off: $out"
[ "$out" = "nSolve(x^2=9,x,1)" ] || fail "library off: $out"

# A user's own copy and code files in the program's folder.
printf 'nSolve(eq, x, start)\nreturn(42)\n' > "$tmp/mine.vts"
printf 'Twice(a)\nreturn(2*a)\n' > "$tmp/twice.vts"
"$cli" --compile "$VANTREL_HOME/math.vtc" "$tmp/mine.vts" || fail "compile mine"
"$cli" --compile "$VANTREL_HOME/extra.vtc" "$tmp/twice.vts" || fail "compile extra"
out="$("$cli" -e 'nSolve(x^2=9,x,1)' -e 'Twice(4)')" || fail "own copy: $out"
[ "$out" = $'42\n8' ] || fail "own copy and code files: $out"
rm "$VANTREL_HOME/math.vtc" "$VANTREL_HOME/extra.vtc"

# An installation: bin/vantrel-cli finds share/vantrel/math.vtc.
build="$(cd "$(dirname "$cli")/../.." && pwd)"
if [ -f "$build/cmake_install.cmake" ] && command -v cmake > /dev/null; then
  cmake --install "$build" --prefix "$tmp/inst" > /dev/null || fail "cmake --install"
  [ -f "$tmp/inst/share/vantrel/math.vtc" ] || fail "math.vtc not installed"
  out="$("$tmp/inst/bin/vantrel-cli" -e 'Solve(x^2=9,x,1)')" || fail "installed: $out"
  [ "$out" = "3" ] || fail "installed library: $out"
fi

# A broken library source stops the compilation with the file and line.
printf 'Broken(a)\nb=1\nc=(a+\n' > "$tmp/broken.vts"
set +e
err="$("$cli" --compile "$tmp/broken.vtc" "$tmp/broken.vts" 2>&1)"
status=$?
set -e
[ $status -ne 0 ] || fail "a broken source compiled"
grep -q "broken.vts: .*(line 2)" <<< "$err" || fail "message of a broken source: $err"
[ ! -e "$tmp/broken.vtc" ] || fail "a broken source left a code file"
echo "math library: ok"
