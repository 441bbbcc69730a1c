# The Windows cross build's host side, for the scripts that build for Windows.
# Sourced after scripts/setup.sh (ROOT, as_root).
#
#   KIVELLE_WINQT_ARCHIVE  the toolchain archive (default ../shared/winqt/winqt.tar.xz)

WINQT=/opt/winqt

# windows_toolchain NAME [PACKAGE...]: installs the cross compilers, wine and
# PACKAGE... when missing, and unpacks the toolchain to /opt/winqt when it is
# not there. NAME starts the script's messages.
windows_toolchain() {
    local name="$1"
    shift
    local packages=(mingw-w64 g++-mingw-w64-x86-64-posix gcc-mingw-w64-x86-64-posix libz-mingw-w64-dev
        wine xz-utils "$@")
    local missing=() p
    for p in "${packages[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "$name: installing ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi

    [ -f "$WINQT/qt6/lib/cmake/Qt6/qt.toolchain.cmake" ] && return 0
    local archive="${KIVELLE_WINQT_ARCHIVE:-}" candidate
    if [ -z "$archive" ]; then
        for candidate in "$ROOT/../shared/winqt/winqt.tar.xz" "$ROOT/../../shared/winqt/winqt.tar.xz"; do
            [ -f "$candidate" ] && archive="$candidate" && break
        done
    fi
    if [ -z "$archive" ] || [ ! -f "$archive" ]; then
        echo "$name: the Windows toolchain is not in $WINQT and its archive was not found;" \
            "set KIVELLE_WINQT_ARCHIVE to winqt.tar.xz" >&2
        exit 1
    fi
    echo "$name: unpacking $archive to $WINQT"
    as_root tar -xJf "$archive" -C /opt
}

# windows_configure DIR [CMAKE ARGUMENT...]: configures a cross build in DIR,
# the build's own tools run under wine through the emulator.
windows_configure() {
    local dir="$1"
    shift
    local launcher=()
    command -v ccache >/dev/null 2>&1 && launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
    PKG_CONFIG_LIBDIR="$WINQT/deps/lib/pkgconfig:/usr/x86_64-w64-mingw32/lib/pkgconfig" \
        cmake -S "$ROOT" -B "$dir" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$WINQT/qt6/lib/cmake/Qt6/qt.toolchain.cmake" \
        -DCMAKE_CROSSCOMPILING_EMULATOR="$WINQT/winerun.sh" \
        "${launcher[@]}" "$@"
}
