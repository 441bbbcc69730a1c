#!/usr/bin/env bash
# Installs what is missing, builds Kivelle and starts it.
set -euo pipefail
source "$(dirname "$0")/scripts/setup.sh"
configure
build
if [ -x "$BUILD_DIR/src/kivelle" ]; then
    exec "$BUILD_DIR/src/kivelle" "$@"
fi
echo "run.sh: the core is built; the window is not part of this build yet."
