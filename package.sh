#!/usr/bin/env bash
# Builds Kivelle's packages: `./package.sh` or `./package.sh deb` the Debian package,
# `./package.sh windows [cmake options]` the Windows setup program (dist/).
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"
target="${1:-deb}"
[ $# -gt 0 ] && shift
case "$target" in
    deb)
        if [ ! -x "$ROOT/scripts/package-deb.sh" ]; then
            echo "package.sh: the Debian package is not built here yet (scripts/package-deb.sh is missing)" >&2
            exit 1
        fi
        exec "$ROOT/scripts/package-deb.sh" "$@" ;;
    windows) exec "$ROOT/scripts/package-windows.sh" "$@" ;;
    *) echo "package.sh: unknown target $target (known: deb, windows)" >&2; exit 2 ;;
esac
