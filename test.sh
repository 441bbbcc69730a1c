#!/usr/bin/env bash
# Installs what is missing, builds Kivelle with its tests and runs them all.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
configure
build
cd "$BUILD_DIR"
# Window tests need a display; an X server in memory serves where none is set.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure
fi
exec ctest --output-on-failure
