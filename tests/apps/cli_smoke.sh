#!/usr/bin/env bash
# The terminal front end starts and reports its version.
set -euo pipefail
cli="$1"
"$cli" --version | grep -q '^vantrel-cli '
