#!/usr/bin/env bash
# Installs what is missing, builds, and starts Vantrel: the notebook window when
# a display exists, otherwise the terminal front end. Arguments are passed on.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
vantrel_install_packages
vantrel_build
if [ -n "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ] && [ -x "$VANTREL_BUILD/apps/vantrel/vantrel" ]; then
  exec "$VANTREL_BUILD/apps/vantrel/vantrel" "$@"
fi
exec "$VANTREL_BUILD/apps/vantrel-cli/vantrel-cli" "$@"
