#!/usr/bin/env bash
# LoadList and LoadMatrix in vantrel-cli read the documents folder's "Data"
# folder, never the directory the program was started in.
set -euo pipefail
cli="$1"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export VANTREL_HOME="$tmp/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

data="$VANTREL_HOME/Documents/Vantrel/Data"
mkdir -p "$data" "$tmp/start"
printf '1 2 3\n4 5 6\n' > "$data/m.txt"
printf '7 8\n' > "$tmp/start/here.txt"
cd "$tmp/start"
out="$("$cli" -e 'LoadMatrix("m.txt")' -e 'LoadList("m.txt")' -e 'LoadList("here.txt")' || true)"
[ "$out" = $'[[1,2,3],[4,5,6]]\n[1,2,3,4,5,6]\nFunction: LoadList  Line: 1  Error: here.txt was not found' ] || fail "data folder: $out"
