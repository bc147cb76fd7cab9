#!/usr/bin/env bash
# vantrel-cli evaluation: JSON lines, exit statuses, settings, cancelling
# runaway entries, and code files compiled from script sources.
set -euo pipefail
cli="$1"
scripts="$(cd "$(dirname "$0")/../scripts" && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
export VANTREL_HOME="$tmp/home"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Three entries share their variables; each gives one ok object.
out="$(printf 'f(x)=x^2\nf(3)\n[1,2]+[3,4]\n' | "$cli" --jsonl)"
[ "$(grep -c '"status":"ok"' <<< "$out")" = 3 ] || fail "jsonl: $out"
grep -q '"input":"f(3)","text":"9"' <<< "$out" || fail "f(3): $out"
grep -q '"text":"\[4,6\]"' <<< "$out" || fail "list sum: $out"

# An error is a result line and makes the status 1; usage errors give 2.
out="$("$cli" -e '[a,b]=[1,2,3]' -e '1+1')" && fail "error gave status 0"
[ "$out" = $'Error: List Length\n2' ] || fail "error line: $out"
set +e
"$cli" --set precision=17 -e 1 2>/dev/null; [ $? -eq 2 ] || fail "precision 17 accepted"
"$cli" --set bogus=1 -e 1 2>/dev/null; [ $? -eq 2 ] || fail "unknown setting not a usage error"
"$cli" --nonsense 2>/dev/null; [ $? -eq 2 ] || fail "unknown option not a usage error"
set -e
[ "$("$cli" --decimal --set precision=3 -e '1/3')" = "0.333" ] || fail "decimal form"
[ "$("$cli" --set number-mode=decimals -e '1/4')" = "0.25" ] || fail "decimals mode"

# A runaway loop is cancelled by the timeout and the batch goes on.
out="$("$cli" --timeout 0.3 --jsonl -e 'while(1);end' -e '2+2' || true)"
grep -q '"status":"cancelled".*"message":"Operation Cancelled"' <<< "$out" || fail "timeout: $out"
grep -q '"text":"4"' <<< "$out" || fail "entry after the timeout: $out"
# So is one stopped by SIGINT.
printf 'n=0;while(1);n=n+1;end\n3+3\n' | "$cli" > "$tmp/int.txt" &
pid=$!
sleep 0.5
kill -INT "$pid"
wait "$pid" && fail "interrupted batch gave status 0"
[ "$(cat "$tmp/int.txt")" = $'Error: Operation Cancelled\n6' ] || fail "SIGINT: $(cat "$tmp/int.txt")"

# Endless recursion of a script function ends with a message.
printf 'Rec(n)\nRec(n+1)\n' > "$tmp/rec.vts"
out="$("$cli" --load "$tmp/rec.vts" -e 'Rec(1)' || true)"
[ "$out" = "Function: Rec  Error: Out of script memory" ] || fail "recursion: $out"

# Script sources compile into a code file that loads and runs the same.
"$cli" --compile "$tmp/lib.vtc" "$scripts/steps.vts" "$scripts/fourth.vts" || fail "compile"
a="$("$cli" --load "$scripts/steps.vts" --load "$scripts/fourth.vts" -e 'Steps(4)' -e 'Steps(5,2)' -e 'Fourth(1)' || true)"
b="$("$cli" --load "$tmp/lib.vtc" -e 'Steps(4)' -e 'Steps(5,2)' -e 'Fourth(1)' || true)"
[ "$a" = "$b" ] || fail "code file differs from sources: $a / $b"
[ "$b" = $'10\n9\nFunction: Fourth  Line: 4  Error: bad line  Try: 1' ] || fail "code file: $b"

# A damaged code file is refused with its path.
head -c 40 "$tmp/lib.vtc" > "$tmp/cut.vtc"
out="$("$cli" --load "$tmp/cut.vtc" -e 1 2>&1 || true)"
grep -q "cut.vtc is not a valid code file." <<< "$out" || fail "damaged code file: $out"
