#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole test suite through ctest.
# Arguments are passed to ctest (for example: ./test.sh -R lang).
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vantrel_install_packages
vantrel_build
cd "$VANTREL_BUILD"
ctest --output-on-failure -j "$(nproc 2>/dev/null || echo 2)" "$@"
