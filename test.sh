#!/usr/bin/env bash
# Installs what is missing, builds Kivelle with its tests and runs them all.
# --sanitize: the same in a separate tree (build-sanitize/) with ASan and UBSan.
set -euo pipefail
SANITIZE=0
for arg in "$@"; do
    case "$arg" in
        --sanitize) SANITIZE=1 ;;
        *) echo "test.sh: unknown option $arg (known: --sanitize)" >&2; exit 2 ;;
    esac
done
source "$(dirname "$0")/scripts/setup.sh"
if [ "$SANITIZE" = 1 ]; then
    sanitizer_env
fi
configure
build
cd "$BUILD_DIR"
# Window tests need a display; an X server in memory serves where none is set.
if [ -z "${DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ] && command -v xvfb-run >/dev/null 2>&1; then
    exec xvfb-run -a -s "-screen 0 1920x1080x24" ctest --output-on-failure
fi
exec ctest --output-on-failure
