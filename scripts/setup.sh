#!/usr/bin/env bash
# Installs what the build needs on Debian 12 (apt packages, npm fonts) when it is
# missing, then configures the build tree. Sourced by run.sh and test.sh.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
# SANITIZE=1 (test.sh --sanitize) builds a separate tree with ASan and UBSan.
SANITIZE="${SANITIZE:-0}"
if [ "$SANITIZE" = 1 ]; then
    BUILD_DIR="${KIVELLE_BUILD_DIR:-$ROOT/build-sanitize}"
else
    BUILD_DIR="${KIVELLE_BUILD_DIR:-$ROOT/build}"
fi

APT_PACKAGES=(
    build-essential cmake ninja-build pkg-config
    qt6-base-dev qt6-base-dev-tools qt6-declarative-dev qt6-declarative-dev-tools
    qt6-shadertools-dev qt6-5compat-dev qt6-image-formats-plugins qt6-translations-l10n
    qt6-qpa-plugins
    qml6-module-qtquick qml6-module-qtquick-controls qml6-module-qtquick-templates
    qml6-module-qtquick-dialogs qml6-module-qtquick-layouts qml6-module-qtquick-window
    qml6-module-qtqml-workerscript qml6-module-qtquick-shapes qml6-module-qtqml-models
    qml6-module-qttest qml6-module-qt5compat-graphicaleffects qml6-module-qt-labs-platform
    qml6-module-qt-labs-folderlistmodel qml6-module-qtqml
    qcoro-qt6-dev nlohmann-json3-dev libsodium-dev libzip-dev libbenchmark-dev
    libgl-dev libvulkan-dev libxkbcommon-dev
    xvfb xauth imagemagick python3 fonts-noto-color-emoji clang-format
)

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

install_apt() {
    local missing=()
    for p in "${APT_PACKAGES[@]}"; do
        dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
    done
    # Node.js and npm fetch the fonts; take Debian's only when no node is present.
    command -v npm >/dev/null 2>&1 || missing+=(nodejs npm)
    if [ "${#missing[@]}" -gt 0 ]; then
        echo "setup: installing ${missing[*]}"
        as_root apt-get update
        as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends "${missing[@]}"
    fi
}

install_fonts() {
    local dir="$ROOT/assets/fonts"
    if [ ! -d "$dir/node_modules/material-icons" ] || [ "$dir/package-lock.json" -nt "$dir/node_modules" ]; then
        echo "setup: fetching fonts"
        (cd "$dir" && npm ci --no-audit --no-fund --ignore-scripts)
    fi
}

configure() {
    if [ "$SANITIZE" = 1 ]; then
        # The benchmarks measure the normal build; the checked tree leaves them out.
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${KIVELLE_BUILD_TYPE:-RelWithDebInfo}" \
            -DKIVELLE_SANITIZE=ON -DKIVELLE_BUILD_BENCH=OFF "$@"
    elif [ ! -f "$BUILD_DIR/CMakeCache.txt" ]; then
        cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE="${KIVELLE_BUILD_TYPE:-RelWithDebInfo}" "$@"
    fi
}

# How the sanitizers behave at run time: stop at the first report with a stack
# trace; leaks inside system libraries are suppressed by scripts/lsan.supp.
# No strict_string_checks: it takes strndup of an unterminated buffer, which C
# allows and the X keyboard library does at every start, for an overflow.
sanitizer_env() {
    export ASAN_OPTIONS="halt_on_error=1:abort_on_error=1:detect_leaks=1:check_initialization_order=1:print_summary=1"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1:print_summary=1"
    export LSAN_OPTIONS="suppressions=$ROOT/scripts/lsan.supp:print_suppressions=0"
}

build() {
    cmake --build "$BUILD_DIR" --parallel "$(nproc)"
}

install_apt
install_fonts
