#!/usr/bin/env bash
# Golden cases of the language, run through vantrel-cli: every file
# tests/scripts/*.case is a table of entries ("> " lines) and the result line
# expected for each. Entries of one file share their variables, like a
# notebook. Optional header lines:
#   #args: OPTIONS   extra command-line options (--set, --decimal, ...)
#   #load: FILE      a .vts or .vtc file of tests/scripts to load first
#   #compile: FILE... .vts files of tests/scripts compiled into one code file,
#                    which is then loaded (its functions are read lazily)
set -euo pipefail
cli="$1"
dir="$(cd "$(dirname "$0")/../scripts" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
# The build's own math library (next to the program) and no user files.
export VANTREL_HOME="$tmp/home"
status=0
for case_file in "$dir"/*.case; do
  args=()
  inputs=""
  expected=""
  while IFS= read -r line || [ -n "$line" ]; do
    case "$line" in
      "#args: "*) read -r -a more <<< "${line#\#args: }"; args+=("${more[@]}") ;;
      "#load: "*) args+=(--load "$dir/${line#\#load: }") ;;
      "#compile: "*)
        read -r -a sources <<< "${line#\#compile: }"
        code="$tmp/$(basename "$case_file" .case).vtc"
        "$cli" --compile "$code" "${sources[@]/#/$dir/}"
        args+=(--load "$code") ;;
      "#"*|"") ;;
      "> "*) inputs+="${line#> }"$'\n' ;;
      *) expected+="$line"$'\n' ;;
    esac
  done < "$case_file"
  actual="$(printf '%s' "$inputs" | "$cli" "${args[@]}" 2>&1 || true)"$'\n'
  if [ "$actual" != "$expected" ]; then
    echo "FAIL: $(basename "$case_file")" >&2
    diff <(printf '%s' "$expected") <(printf '%s' "$actual") >&2 || true
    status=1
  fi
done
exit $status
