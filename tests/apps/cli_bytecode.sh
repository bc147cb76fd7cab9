#!/usr/bin/env bash
# vantrel-cli --bytecode: listings, messages, escapes, standard input, options.
set -euo pipefail
cli="$1"
fail() { echo "FAIL: $*" >&2; exit 1; }

# 2x+3: a statement start, then 2, x, *, 3, +.
out="$("$cli" --bytecode -e '2x+3')"
expected="StatementInstr         0     0
NumberInstr            0     0 2
NameInstr            255     0 x
OperatorInstr         42     1
NumberInstr            0     0 3
OperatorInstr         43     1"
[ "$out" = "$expected" ] || fail "2x+3 gave: $out"

# A syntax error gives the message with its 1-based line and a failing status.
if out="$("$cli" --bytecode -e '1.2.3')"; then fail "1.2.3 succeeded"; fi
[ "$out" = "Syntax Error (line 1)" ] || fail "1.2.3 gave: $out"
out="$("$cli" --bytecode -e $'x=1\ny+' || true)"
[ "$out" = "Syntax Error (line 2)" ] || fail "second line error gave: $out"

# Escapes and UTF-8 give the same code, and the signs print back as UTF-8.
a="$("$cli" --bytecode -e '2\pi+\sqrt(2)')"
b="$("$cli" --bytecode -e '2π+√(2)')"
[ "$a" = "$b" ] || fail "escapes differ from UTF-8"
"$cli" --bytecode -e '"θ∠"' | grep -q 'StringInstr.* θ∠$' || fail "UTF-8 string not printed back"

# Standard input: one entry per line, ";" separates statements.
out="$(printf 'x=1;y=2\n\n1.2.3\n' | "$cli" --bytecode || true)"
[ "$(grep -c '^StatementInstr' <<<"$out")" = 2 ] || fail "stdin statements: $out"
grep -q '^Syntax Error (line 1)$' <<<"$out" || fail "stdin error: $out"

# Bad bytes, long lines and deep nesting end in a message, never a crash.
printf '\xff\xfe\x01(\n' | "$cli" --bytecode >/dev/null && fail "bad bytes compiled"
python3 -c 'print("(" * 10000 + "1" + ")" * 10000); print("x;" * 2000); print("a" * 100000)' |
  "$cli" --bytecode >/dev/null || [ $? -eq 1 ] || fail "long input crashed"

"$cli" --help | grep -q -- '--bytecode' || fail "--help"
"$cli" --version | grep -q '^vantrel-cli ' || fail "--version"
if "$cli" --no-such-option 2>/dev/null; then fail "unknown option accepted"; fi
if "$cli" --bytecode -e 2>/dev/null; then fail "-e without text accepted"; fi
echo ok
