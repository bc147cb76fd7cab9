#!/usr/bin/env bash
# The LaTeX of results is real TeX: every formula that --latex prints for the
# entries of tests/scripts/latex.case (and their decimal forms) is read by
# KaTeX's parser in strict mode, which rejects anything TeX would not accept.
# The "latex" field of --jsonl carries the same formula.
set -euo pipefail
cli="$1"
dir="$(cd "$(dirname "$0")/../scripts" && pwd)"
katex=/usr/share/nodejs/katex
fail() { echo "FAIL: $*" >&2; exit 1; }
if ! command -v node > /dev/null || [ ! -f "$katex/package.json" ]; then
  echo "SKIP: node or the katex package is missing (scripts/setup.sh installs them)"
  exit 77
fi

# Reads formulas, one a line, and fails with the ones the parser rejects.
check_tex() {
  node -e '
const katex = require(process.argv[1]);
const lines = require("fs").readFileSync(0, "utf8").split("\n").filter(l => l.length > 0);
let bad = 0;
for (const line of lines) {
  try {
    katex.renderToString(line, {throwOnError: true, strict: "error", displayMode: true});
  } catch (e) {
    console.log("not TeX: " + line + "\n  " + e.message);
    bad++;
  }
}
if (lines.length === 0) { console.log("no formulas"); bad++; }
process.exit(bad ? 1 : 0);
' "$katex"
}

# The parser does reject broken TeX, so a pass means something.
if printf '%s\n' '\frac{1}{2' | check_tex > /dev/null; then fail "the parser accepts broken TeX"; fi

inputs="$(sed -n 's/^> //p' "$dir/latex.case")"
exact="$(printf '%s\n' "$inputs" | "$cli" --latex)" || fail "--latex: $exact"
decimal="$(printf '%s\n' "$inputs" | "$cli" --latex --decimal)" || fail "--latex --decimal: $decimal"
polar="$(printf '%s\n' "$inputs" | "$cli" --latex --set complex=polar --set notation=scientific)" || fail "polar: $polar"
printf '%s\n%s\n%s\n' "$exact" "$decimal" "$polar" | check_tex || fail "LaTeX that TeX does not read"
[ "$(printf '%s\n' "$decimal" | sed -n 1p)" = "0.75" ] || fail "decimal LaTeX: $decimal"

out="$("$cli" --jsonl -e '1/3' -e '[a,b]=[1,2,3]' || true)"
grep -q '"text":"1/3","decimal":"0.33333","latex":"\\\\frac{1}{3}"' <<< "$out" || fail "jsonl latex: $out"
grep -q '"latex":null,"status":"error"' <<< "$out" || fail "jsonl latex of an error: $out"
echo "ok"
