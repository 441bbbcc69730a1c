#!/usr/bin/env bash
# Builds Kivelle for Windows and writes its setup program, dist/kivelle-setup-<version>.exe.
# Called by `./package.sh windows`; arguments after the target go to CMake's configure
# step (for example the update settings of the README's Releases section).
#
# Installs the host packages when missing, unpacks the Windows toolchain to /opt/winqt
# when missing, cross-builds the program (Release, no tests) in build-windows/, lays it
# out with what it loads (scripts/deploy-windows.py) and packs it with NSIS.
#
#   KIVELLE_WINDOWS_BUILD_DIR  the build tree (default build-windows/)
#   KIVELLE_DIST_DIR           where the setup program goes (default dist/)
#   KIVELLE_WINQT_ARCHIVE      the toolchain archive (default ../shared/winqt/winqt.tar.xz)
#   WINEPREFIX                 the wine prefix the build's own tools run in
set -euo pipefail

# The Linux packages (host Qt tools, Qt's translations) and the fonts.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

WIN_BUILD_DIR="${KIVELLE_WINDOWS_BUILD_DIR:-$ROOT/build-windows}"
DIST_DIR="${KIVELLE_DIST_DIR:-$ROOT/dist}"
source "$ROOT/scripts/windows/toolchain.sh"
windows_toolchain package-windows nsis python3

# The build runs its own tools (the catalog's art, the icon font) under wine.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-kivelle}"
export WINEDEBUG="${WINEDEBUG:--all}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "package-windows: making the wine prefix $WINEPREFIX"
    WINEDLLOVERRIDES="mscoree,mshtml=" timeout 300 wineboot -i
fi

windows_configure "$WIN_BUILD_DIR" -DCMAKE_BUILD_TYPE=Release \
    -DKIVELLE_BUILD_TESTS=OFF -DKIVELLE_BUILD_BENCH=OFF -DKIVELLE_BUILD_FUZZ_REPLAY=OFF "$@"
cmake --build "$WIN_BUILD_DIR" --target kivelle --parallel "$(nproc)"

VERSION="$(sed -n 's/.*kProgramVersion\[\] = "\([^"]*\)".*/\1/p' "$ROOT/src/app/version.h")"
if [ -z "$VERSION" ]; then
    echo "package-windows: no program version in src/app/version.h" >&2
    exit 1
fi
# Windows' own four-number form: 0.1.8+1 -> 0.1.8.1.
IFS='.+-' read -r -a parts <<<"$VERSION"
parts+=(0 0 0 0)
VERSION4="${parts[0]}.${parts[1]}.${parts[2]}.${parts[3]}"

STAGE="$WIN_BUILD_DIR/deploy"
python3 "$ROOT/scripts/deploy-windows.py" --exe "$WIN_BUILD_DIR/kivelle.exe" \
    --build "$WIN_BUILD_DIR" --sources "$ROOT/src" --out "$STAGE"

# The uninstaller removes exactly what was installed: every file, then every
# folder, deepest first.
UNINSTALL_LIST="$WIN_BUILD_DIR/uninstall-files.nsh"
(
    cd "$STAGE"
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|'
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|'
) >"$UNINSTALL_LIST"

mkdir -p "$DIST_DIR"
SETUP="$DIST_DIR/kivelle-setup-$VERSION.exe"
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$VERSION" -DVERSION4="$VERSION4" -DSTAGE="$STAGE" \
    -DUNINSTALL_LIST="$UNINSTALL_LIST" -DOUTFILE="$SETUP" "$ROOT/scripts/windows/kivelle-setup.nsi"
echo "package-windows: $SETUP ($(du -h "$SETUP" | cut -f1))"
