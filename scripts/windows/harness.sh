# The wine side of the Windows scripts (sourced): a wine prefix and an X display of
# their own, Kivelle started and closed as a user would, screenshots.
#
#   KIVELLE_TEST_OUT   where screenshots and logs go (default build-windows-test/)
#   KIVELLE_KEEP       1: keep the temporary wine prefix afterwards

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
OUT="${KIVELLE_TEST_OUT:-$ROOT/build-windows-test}"
mkdir -p "$OUT"
WORK="$(mktemp -d /tmp/kivelle-windows.XXXXXX)"
export WINEPREFIX="$WORK/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
# wine cannot compile Qt Quick's Direct3D 11 shaders; under wine the program
# draws through OpenGL (wine's, on the host's Mesa).
export QSG_RHI_BACKEND=opengl
WIN_USER="$(id -un)"
DRIVE_C="$WINEPREFIX/drive_c"
APPDATA_DIR="$DRIVE_C/users/$WIN_USER/AppData/Roaming"
LOCALAPPDATA_DIR="$DRIVE_C/users/$WIN_USER/AppData/Local"
INSTALL_DIR="$LOCALAPPDATA_DIR/Programs/Kivelle"
INSTALLED_EXE='C:\users\'"$WIN_USER"'\AppData\Local\Programs\Kivelle\kivelle.exe'
DATA_DIR="$APPDATA_DIR/Kivelle"
START_MENU="$APPDATA_DIR/Microsoft/Windows/Start Menu/Programs"
UNINSTALL_KEY='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Kivelle'
# Every wine program runs on these CPUs, as the builds do.
WINE=(taskset -c 2-14 wine)
XVFB_PID=""
FAILED=0

say() { echo "== $*"; }
fail() {
    echo "FAIL: $*" >&2
    FAILED=1
    exit 1
}

cleanup() {
    local status=$?
    for pid in $(kivelle_pids); do kill -9 "$pid" 2>/dev/null || true; done
    timeout 30 wineserver -k 2>/dev/null || true
    [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null || true
    for pid in ${EXTRA_PIDS:-}; do kill "$pid" 2>/dev/null || true; done
    if [ "${KIVELLE_KEEP:-0}" = 1 ] || [ "$status" != 0 ]; then
        echo "wine prefix kept: $WINEPREFIX"
    else
        rm -rf "$WORK"
    fi
    exit "$status"
}
trap cleanup EXIT

start_display() {
    local n
    for _ in 1 2 3 4 5; do
        n=$((100 + RANDOM % 800))
        [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] && continue
        Xvfb ":$n" -screen 0 1920x1080x24 -nolisten tcp >"$OUT/xvfb.log" 2>&1 &
        XVFB_PID=$!
        export DISPLAY=":$n"
        for _ in $(seq 50); do
            xdotool getdisplaygeometry >/dev/null 2>&1 && return 0
            sleep 0.2
        done
        kill "$XVFB_PID" 2>/dev/null || true
    done
    fail "no X display"
}

make_prefix() {
    say "wine prefix $WINEPREFIX"
    timeout 300 "${WINE[@]}" wineboot -i >"$OUT/wineboot.log" 2>&1 || fail "wineboot failed"
    # Qt writes its log to the terminal only when told so (wine drops QT_*
    # variables on their way in; the registry's environment passes).
    timeout 60 "${WINE[@]}" reg add 'HKCU\Environment' /v QT_FORCE_STDERR_LOGGING /d 1 /f >/dev/null 2>&1
}

# The Linux process ids of kivelle.exe processes in this wine prefix.
kivelle_pids() {
    local pid
    for pid in $(pgrep -f 'kivelle\.exe' 2>/dev/null); do
        { tr '\0' '\n' <"/proc/$pid/environ"; } 2>/dev/null | grep -qx "WINEPREFIX=$WINEPREFIX" || continue
        grep -qa 'kivelle-setup' "/proc/$pid/cmdline" 2>/dev/null && continue
        echo "$pid"
    done
}

# wait_until SECONDS COMMAND...: polls the command every half second.
wait_until() {
    local limit=$1
    shift
    local end=$((SECONDS + limit))
    while [ "$SECONDS" -lt "$end" ]; do
        "$@" && return 0
        sleep 0.5
    done
    return 1
}

kivelle_window() { xdotool search --onlyvisible --name '^Kivelle$' 2>/dev/null | head -1; }
has_window() { [ -n "$(kivelle_window)" ]; }
no_kivelle() { [ -z "$(kivelle_pids)" ]; }

# start_kivelle LOG [WINDOWS PATH]: starts the installed program from C:\ (so
# that nothing depends on the working folder) and waits for its window.
start_kivelle() {
    local log=$1 exe=${2:-$INSTALLED_EXE}
    (cd "$DRIVE_C" && exec timeout 900 "${WINE[@]}" "$exe" >"$log" 2>&1) &
    wait_until 120 has_window || fail "no Kivelle window (log: $log)"
}

# window_geometry: "X Y W H" of the program's window.
window_geometry() {
    xdotool getwindowgeometry --shell "$(kivelle_window)" |
        awk -F= '/^X=/{x=$2} /^Y=/{y=$2} /^WIDTH=/{w=$2} /^HEIGHT=/{h=$2} END{print x, y, w, h}'
}

# wait_for_frame NAME: waits until the window shows a drawn frame (many colours,
# not a cleared window) and keeps the screenshot as OUT/NAME.png.
wait_for_frame() {
    local name=$1 x y w h colours
    read -r x y w h <<<"$(window_geometry)"
    for _ in $(seq 60); do
        import -display "$DISPLAY" -window root "$OUT/$name.png" 2>/dev/null
        colours=$(convert "$OUT/$name.png" -crop "${w}x${h}+${x}+${y}" +repage -format %k info: 2>/dev/null || echo 0)
        if [ "${colours:-0}" -gt 2000 ]; then
            # Pictures fade in; the screenshot to look at is the settled one.
            sleep 3
            screenshot "$name"
            return 0
        fi
        sleep 2
    done
    fail "the window drew no frame (last screenshot $OUT/$name.png)"
}

screenshot() { import -display "$DISPLAY" -window root "$OUT/$1.png"; }

# close_kivelle: the system's close command (WM_CLOSE to the window, as the
# title bar's close button does), then waits for the process to end.
close_kivelle() {
    timeout 60 "${WINE[@]}" taskkill /im kivelle.exe >/dev/null 2>&1 || true
    if ! wait_until 60 no_kivelle; then
        echo "NOTE: kivelle.exe did not end within 60 s after its window closed; ended by force" >&2
        EXIT_HANGS=$((${EXIT_HANGS:-0} + 1))
        for pid in $(kivelle_pids); do kill -9 "$pid" 2>/dev/null || true; done
        wait_until 30 no_kivelle || fail "kivelle.exe cannot be ended"
    fi
}

# click X Y: a real mouse click at screen coordinates.
click() {
    xdotool mousemove --sync "$1" "$2"
    sleep 0.3
    xdotool click 1
}

reg_value() { # reg_value KEY NAME: the value's data, empty when absent
    timeout 60 "${WINE[@]}" reg query "$1" /v "$2" 2>/dev/null | tr -d '\r' |
        awk -v n="$2" '$1 == n { $1 = ""; $2 = ""; sub(/^  */, ""); print }'
}
