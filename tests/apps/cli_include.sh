#!/usr/bin/env bash
# include("name") in vantrel-cli: a code file found in the working directory
# or the documents folder makes its functions callable; a missing one is the
# error "File not found." and the status is 1.
set -euo pipefail
cli="$1"
scripts="$(cd "$(dirname "$0")/../scripts" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export VANTREL_HOME="$tmp/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

"$cli" --compile "$tmp/steps.vtc" "$scripts/steps.vts" || fail "compile"
out="$(cd "$tmp" && "$cli" -e 'include("steps.vtc")' -e 'Steps(4)')" || fail "include in the working directory: $out"
[ "$(tail -n 1 <<< "$out")" = "10" ] || fail "included function: $out"

mkdir -p "$VANTREL_HOME/Documents/Vantrel"
mv "$tmp/steps.vtc" "$VANTREL_HOME/Documents/Vantrel/lib.vtc"
out="$(cd / && "$cli" -e 'include("lib.vtc")' -e 'Steps(5,2)')" || fail "include from the documents folder: $out"
[ "$(tail -n 1 <<< "$out")" = "9" ] || fail "documents folder: $out"

set +e
out="$("$cli" --jsonl -e 'include("Nope.vt")')"
status=$?
set -e
[ $status -eq 1 ] || fail "missing file gave status $status"
grep -q '"status":"error".*"message":"File not found."' <<< "$out" || fail "missing file: $out"
