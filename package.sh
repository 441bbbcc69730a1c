#!/usr/bin/env bash
# Builds Kivelle's installable package.
#   ./package.sh [deb]     the Debian package dist/kivelle_<version>_amd64.deb
#   ./package.sh windows   the Windows setup program (scripts/package-windows.sh)
set -euo pipefail
ROOT="$(cd "$(dirname "$0")" && pwd)"

usage() {
    echo "usage: ./package.sh [deb | windows [options]]" >&2
    exit 2
}

target="${1:-deb}"
[ "$#" -gt 0 ] && shift
case "$target" in
    deb) [ "$#" -eq 0 ] || usage ;;
    windows)
        if [ ! -f "$ROOT/scripts/package-windows.sh" ]; then
            echo "package.sh: scripts/package-windows.sh is missing: this tree cannot build the Windows package" >&2
            exit 2
        fi
        exec bash "$ROOT/scripts/package-windows.sh" "$@"
        ;;
    *) usage ;;
esac

# The build's own packages and fonts (scripts/setup.sh), then the packaging tools.
export KIVELLE_BUILD_DIR="${KIVELLE_PACKAGE_BUILD_DIR:-$ROOT/build-package}"
source "$ROOT/scripts/setup.sh"
# debootstrap is for scripts/test-deb-install.sh, which installs the package
# into a clean Debian root.
APT_PACKAGES=(dpkg-dev file librsvg2-bin lintian appstream desktop-file-utils debootstrap)
install_apt

# A Release tree with Debian's hardening flags (CMake reads no CPPFLAGS, so
# the fortify definition goes into the compiler flags).
eval "$(DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --export=sh)"
launcher=()
command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" \
    -DKIVELLE_DEB_PACKAGE=ON -DKIVELLE_BUILD_TESTS=OFF -DKIVELLE_BUILD_BENCH=OFF \
    -DCMAKE_CXX_FLAGS="$CPPFLAGS $CXXFLAGS" -DCMAKE_EXE_LINKER_FLAGS="$LDFLAGS"
build
rm -f "$ROOT"/dist/kivelle_*_amd64.deb
(cd "$BUILD_DIR" && cpack -G DEB --config CPackConfig.cmake)
debs=("$ROOT"/dist/kivelle_*_amd64.deb)
[ -f "${debs[0]}" ] || { echo "package.sh: cpack wrote no package into dist/" >&2; exit 1; }
deb="${debs[0]}"

# The package's own checks: no lintian error or warning (one that must stay
# goes into an overrides file with its reason; packaging/linux/CMakeLists.txt
# says what lintian still notes), valid AppStream metadata and desktop entry.
lintian --fail-on error,warning --info "$deb"
check="$(mktemp -d)"
trap 'rm -rf "$check"' EXIT
dpkg-deb -x "$deb" "$check"
appstreamcli validate --no-net "$check"/usr/share/metainfo/*.metainfo.xml
desktop-file-validate "$check"/usr/share/applications/*.desktop
echo "package.sh: wrote $deb"
