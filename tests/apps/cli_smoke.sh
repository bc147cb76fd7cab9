#!/usr/bin/env bash
# The terminal front end starts and reports its version; the window program
# reports the same version, the one of the build (the project version).
set -euo pipefail
cli="$1"
window="${2:-}"
here="$(cd "$(dirname "$0")/../.." && pwd)"
want="$(sed -n 's/^project(Vantrel VERSION \([0-9.]*\).*/\1/p' "$here/CMakeLists.txt")"
[ -n "$want" ] || { echo "no project version in CMakeLists.txt"; exit 1; }
got="$("$cli" --version)"
[ "$got" = "vantrel-cli $want" ] || { echo "vantrel-cli --version says '$got', not $want"; exit 1; }
if [ -n "$window" ] && [ -x "$window" ]; then
  got="$("$window" --version)"
  [ "$got" = "vantrel $want" ] || { echo "vantrel --version says '$got', not $want"; exit 1; }
fi
