#!/usr/bin/env bash
# Cross-builds Kivelle with its whole test suite for Windows and runs the suite
# under wine through ctest, every test behind the cross build's emulator
# (/opt/winqt/winerun.sh). Not part of ./test.sh.
#
# Installs the host packages and unpacks the Windows toolchain to /opt/winqt
# when missing, makes a wine prefix of its own, starts an X server in memory of
# its own, and prints why each test that cannot run under wine is left out.
# Arguments go to ctest (for example -R tst_files).
#
#   KIVELLE_WINDOWS_TEST_DIR  the build tree (default build-windows-suite/)
#   KIVELLE_WINQT_ARCHIVE     the toolchain archive (default ../shared/winqt/winqt.tar.xz)
#   WINEPREFIX                the wine prefix (default ~/.wine-kivelle-tests)
set -euo pipefail

# The Linux packages (the host Qt tools, Qt's translations) and the fonts.
source "$(dirname "${BASH_SOURCE[0]}")/setup.sh"

TEST_DIR="${KIVELLE_WINDOWS_TEST_DIR:-$ROOT/build-windows-suite}"
source "$ROOT/scripts/windows/toolchain.sh"

say() { echo "test-windows: $*"; }

windows_toolchain test-windows xvfb

# A prefix of its own. wine passes no QT_ variable into a Windows program, so
# Qt's own settings live in the prefix's registry: without this one Qt Test
# writes nothing to the terminal.
export WINEPREFIX="${WINEPREFIX:-$HOME/.wine-kivelle-tests}"
export WINEDEBUG="${WINEDEBUG:--all}"
export WINEDLLOVERRIDES="${WINEDLLOVERRIDES:-mscoree,mshtml=}"
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    say "making the wine prefix $WINEPREFIX"
    timeout 300 wineboot -i
fi
timeout 120 wine reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null

# An X server of its own, and no wine process of this prefix left behind.
display=$((100 + RANDOM % 800))
while [ -e "/tmp/.X11-unix/X$display" ] || [ -e "/tmp/.X$display-lock" ]; do
    display=$((100 + RANDOM % 800))
done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
cleanup() {
    wineserver -k 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do
    [ -e "/tmp/.X11-unix/X$display" ] && break
    sleep 0.1
done

windows_configure "$TEST_DIR" -DCMAKE_BUILD_TYPE=Release -DKIVELLE_BUILD_TESTS=ON -DKIVELLE_BUILD_FUZZ_REPLAY=ON \
    -DKIVELLE_TEST_TIMEOUT=600 >/dev/null
cmake --build "$TEST_DIR" --parallel "$(nproc)"

# Files are slow to make under wine: the package test unpacks 50,000 of them,
# hence the longer time-out above.

# Programs run from the build tree find Qt's plugins and QML modules, and
# Qt's Russian translations (Debian's, the same files on every system),
# through a qt.conf beside them: wine drops QT_PLUGIN_PATH and its kind.
cat >"$TEST_DIR/qt.conf" <<EOF
[Paths]
Prefix = Z:$WINQT/qt6
Plugins = Z:$WINQT/qt6/plugins
QmlImports = Z:$WINQT/qt6/qml
Translations = Z:/usr/share/qt6/translations
EOF

# What cannot run here, and why.
excluded=()
skip() {
    excluded+=("$1")
    say "left out: $1: $2"
}
skip packaging_runtime_depends "checks the Debian package's dependency list against the Linux Qt; Linux only"
skip packaging_scripts "checks the Debian package's scripts; Linux only"
if [ ! -d "$TEST_DIR/bench" ]; then
    say "left out: the benchmarks: Google Benchmark is not in the Windows toolchain, so they are not built"
fi
exclude_regex="^($(IFS='|'; echo "${excluded[*]}"))\$"

# Wine keeps its own pointer resting at the middle of the screen, over the
# test's window, and it acts on it as a real mouse (the tests elsewhere run
# offscreen, with no pointer at all): a row whose check the resting pointer
# spoils runs as blacklisted, its failure shown but not counted. Qt Test reads
# the BLACKLIST beside the test programs.
blacklisted=()
blacklist() {
    blacklisted+=("[$1:$2]" windows)
    say "blacklisted: $1 ($2): $3"
}
blacklist tooltip_on_keyboard_focus "goal tile" \
    "the goal tile under wine's resting pointer takes the one shared tooltip from the focused tile"
blacklist ctrlZStaysInTheField "library search" \
    "the click into the search field leaves the focus with the shell while wine's pointer rests on the story grid"
printf '%s\n' "${blacklisted[@]}" >"$TEST_DIR/BLACKLIST"

# Qt Quick draws through OpenGL (wine's, on Mesa): wine cannot compile Qt's
# Direct3D shaders. QSG_ variables reach the Windows program.
export QSG_RHI_BACKEND=opengl
# Qt Test ends a test function after five minutes; the package test's row of
# 50,000 files comes close to that under wine. (A QTEST_ variable passes.)
export QTEST_FUNCTION_TIMEOUT=900000

# Tests with windows run one at a time: on one display, a window that comes
# up takes the keyboard focus from another test's window.
window_tests='^(ui_.*|features_.*|tst_shell_.*|tst_story_page|tst_settings_window|tst_e2e_shell)$'
# Qt Test's watchdog handshake (a winpthreads condition variable) can stall
# under wine when many test programs run at once: a few at a time, and a test
# that times out runs once more (ctest prints both runs).
cd "$TEST_DIR"
status=0
say "tests without a window of their own, four at a time"
timeout 3600 ctest -j4 --repeat after-timeout:2 --output-on-failure -E "$exclude_regex|$window_tests" "$@" || status=1
say "window tests, one at a time"
timeout 3600 ctest --repeat after-timeout:2 --output-on-failure -R "$window_tests" -E "$exclude_regex" "$@" || status=1
if [ "$status" = 0 ]; then
    say "every test ran under wine and passed"
fi
exit "$status"
