#!/usr/bin/env bash
# Installs Kivelle's setup program under wine as the program's own update would
# (silently, with its four flags), starts the installed kivelle.exe, waits for its
# first frame, closes it, and uninstalls it; in a fresh wine prefix on an X display
# of its own. Not part of ./test.sh.
#
#   scripts/test-windows-install.sh [SETUP.exe]   (default: the newest dist/kivelle-setup-*.exe,
#                                                  made with ./package.sh windows when there is none)
# Screenshots and logs: build-windows-test/ (KIVELLE_TEST_OUT).
set -euo pipefail
source "$(dirname "$0")/windows/harness.sh"

SETUP="${1:-}"
if [ -z "$SETUP" ]; then
    SETUP="$(ls -t "$ROOT"/dist/kivelle-setup-*.exe 2>/dev/null | head -1 || true)"
    if [ -z "$SETUP" ]; then
        "$ROOT/package.sh" windows
        SETUP="$(ls -t "$ROOT"/dist/kivelle-setup-*.exe | head -1)"
    fi
fi
[ -f "$SETUP" ] || fail "no setup program $SETUP"
VERSION="$(basename "$SETUP" .exe)"
VERSION="${VERSION#kivelle-setup-}"

start_display
make_prefix

say "silent install of $(basename "$SETUP")"
timeout 300 "${WINE[@]}" "$SETUP" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- >"$OUT/setup.log" 2>&1 ||
    fail "the setup program failed ($?)"
for f in kivelle.exe qt.conf uninstall.exe Qt6Quick.dll libstdc++-6.dll plugins/platforms/qwindows.dll \
    plugins/imageformats/qwebp.dll plugins/tls/qschannelbackend.dll qml/QtQuick/qmldir \
    translations/qtbase_ru.qm translations/qtdeclarative_ru.qm; do
    [ -f "$INSTALL_DIR/$f" ] || fail "not installed: $f"
done
[ -f "$START_MENU/Kivelle.lnk" ] || fail "no Start-menu entry"
[ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$VERSION" ] || fail "uninstaller not registered with $VERSION"
[ "$(reg_value "$UNINSTALL_KEY" UninstallString)" = '"'"${INSTALLED_EXE%kivelle.exe}"'uninstall.exe"' ] ||
    fail "wrong UninstallString: $(reg_value "$UNINSTALL_KEY" UninstallString)"
sleep 2
no_kivelle || fail "a first installation started the program"
echo "installed into $INSTALL_DIR ($(du -sh "$INSTALL_DIR" | cut -f1)), Start-menu entry and uninstaller registered"

say "first start from the install folder"
start_kivelle "$OUT/kivelle-first.log"
wait_for_frame install-first-frame
echo "first frame: $OUT/install-first-frame.png"
# The data directory is %APPDATA%\Kivelle, and nothing is kept anywhere else.
wait_until 30 test -s "$DATA_DIR/install-id" || fail "no install-id in %APPDATA%\\Kivelle"
[ -f "$DATA_DIR/settings.json" ] || fail "no settings.json in %APPDATA%\\Kivelle"
stray="$(find "$DRIVE_C/users" -name settings.json -path '*Kivelle*' ! -path "$DATA_DIR/*")"
[ -z "$stray" ] || fail "settings outside %APPDATA%\\Kivelle: $stray"
if grep -q 'нет перевода Qt' "$OUT/kivelle-first.log"; then fail "Qt's translations were not found"; fi

say "close"
close_kivelle
grep -q '"window":\[' "$DATA_DIR/settings.json" || fail "the window's bounds were not saved at close"

say "uninstall"
timeout 120 "${WINE[@]}" "$INSTALL_DIR/uninstall.exe" /S >"$OUT/uninstall.log" 2>&1 || fail "the uninstaller failed"
# The uninstaller runs on from a copy of itself in the temporary folder.
wait_until 120 test ! -e "$INSTALL_DIR/kivelle.exe" || fail "kivelle.exe still installed"
wait_until 60 test ! -e "$INSTALL_DIR" || fail "files left behind: $(find "$INSTALL_DIR" | head)"
[ ! -e "$START_MENU/Kivelle.lnk" ] || fail "the Start-menu entry is still there"
[ -z "$(reg_value "$UNINSTALL_KEY" DisplayName)" ] || fail "the uninstaller is still registered"
[ -s "$DATA_DIR/settings.json" ] && [ -s "$DATA_DIR/install-id" ] || fail "the uninstaller touched %APPDATA%\\Kivelle"

say "passed${EXIT_HANGS:+ (kivelle.exe had to be ended by force $EXIT_HANGS time(s) after closing)}"
echo "look at $OUT/install-first-frame.png"
