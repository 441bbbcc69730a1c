#!/usr/bin/env bash
# The program's own update under wine, end to end, as a user sees it. Not part of
# ./test.sh.
#
# Two Windows builds carry the same loopback update settings: this version, and a
# copy of the tree one version higher with a changelog entry of its own. The newer
# one's setup program is published with kivelle-release (keys made by its Linux
# build) on a loopback release server that checks the access tokens. The older one
# is installed silently and started with some progress; it finds the release,
# downloads and verifies the setup program into the temporary folder, and a click on
# "Перезапустить и обновить" flushes and backs up the progress, starts the setup
# program and closes. The newer version is installed, starts and shows what's new,
# and the progress is intact.
#
# Build trees: build-windows-update-{old,new}/ (kept for the next run); screenshots
# and logs: build-windows-test/ (KIVELLE_TEST_OUT).
set -euo pipefail
source "$(dirname "$0")/windows/harness.sh"

# The Linux build's release tool (keys, publishing).
(
    source "$ROOT/scripts/setup.sh"
    configure
    cmake --build "$BUILD_DIR" --target kivelle-release --parallel "$(nproc)"
) >"$OUT/native-build.log" 2>&1 || fail "the Linux build of kivelle-release failed ($OUT/native-build.log)"
RELEASE_TOOL="$(find "${KIVELLE_BUILD_DIR:-$ROOT/build}" -name kivelle-release -type f -perm -u+x | head -1)"

OLD_VERSION="$(sed -n 's/.*kProgramVersion\[\] = "\([^"]*\)".*/\1/p' "$ROOT/src/app/version.h")"
IFS='.+-' read -r major minor patch _ <<<"$OLD_VERSION"
NEW_VERSION="$major.$minor.$((patch + 1))"

say "keys, tokens and a loopback port"
KEYS="$WORK/keys"
mkdir -p "$KEYS"
"$RELEASE_TOOL" keygen "$KEYS/first.key" >/dev/null
"$RELEASE_TOOL" keygen "$KEYS/second.key" >/dev/null
TRUSTED="$(cat "$KEYS/first.key.pub");$(cat "$KEYS/second.key.pub")"
token() { python3 -c "import secrets, sys; print(sys.argv[1] + secrets.token_urlsafe(33)[:43])" "$1"; }
PROGRAM_TOKEN="$(token kvp)"
CATALOG_TOKEN="$(token kvc)"
free_port() { python3 -c "import socket; s = socket.socket(); s.bind(('127.0.0.1', 0)); print(s.getsockname()[1])"; }
PORT="$(free_port)"
FALLBACK_PORT="$(free_port)"
UPDATE_SETTINGS=(-DKIVELLE_UPDATE_SERVERS="http://127.0.0.1:$PORT;http://127.0.0.1:$FALLBACK_PORT"
    -DKIVELLE_PROGRAM_TOKEN="$PROGRAM_TOKEN" -DKIVELLE_CATALOG_TOKEN="$CATALOG_TOKEN"
    -DKIVELLE_TRUSTED_KEYS="$TRUSTED")

say "Windows build $OLD_VERSION with the update settings"
KIVELLE_WINDOWS_BUILD_DIR="$ROOT/build-windows-update-old" KIVELLE_DIST_DIR="$WORK/dist-old" \
    WINEPREFIX="$WORK/build-prefix" "$ROOT/package.sh" windows "${UPDATE_SETTINGS[@]}" \
    >"$OUT/build-old.log" 2>&1 || fail "build of $OLD_VERSION failed ($OUT/build-old.log)"
OLD_SETUP="$WORK/dist-old/kivelle-setup-$OLD_VERSION.exe"

say "Windows build $NEW_VERSION (a copy of the tree one version higher)"
NEXT="$ROOT/build-windows-update-new"
rm -rf "$NEXT/src"
mkdir -p "$NEXT/src"
# Times are kept, so the build tree of the last run only rebuilds what the version touches.
tar -C "$ROOT" --exclude='./build*' --exclude=./dist --exclude=./.git -cf - . | tar -C "$NEXT/src" -xf -
sed -i "s/kProgramVersion\[\] = \"[^\"]*\"/kProgramVersion[] = \"$NEW_VERSION\"/" "$NEXT/src/src/app/version.h"
sed -i "s/^project(Kivelle VERSION [0-9.]*/project(Kivelle VERSION $NEW_VERSION/" "$NEXT/src/CMakeLists.txt"
python3 - "$NEXT/src/CHANGELOG.md" "$NEW_VERSION" "$OLD_VERSION" <<'EOF'
import sys, datetime
path, new, old = sys.argv[1:]
text = open(path, encoding="utf-8").read()
entry = "## %s — %s\n\n### Новое\n- Обновление программы через установщик проверено от начала до конца.\n\n" % (
    new, datetime.date.today().isoformat())
at = text.index("## " + old)
open(path, "w", encoding="utf-8").write(text[:at] + entry + text[at:])
EOF
KIVELLE_WINDOWS_BUILD_DIR="$NEXT/build" KIVELLE_DIST_DIR="$WORK/dist-new" \
    WINEPREFIX="$WORK/build-prefix" "$NEXT/src/package.sh" windows "${UPDATE_SETTINGS[@]}" \
    >"$OUT/build-new.log" 2>&1 || fail "build of $NEW_VERSION failed ($OUT/build-new.log)"
NEW_SETUP="$WORK/dist-new/kivelle-setup-$NEW_VERSION.exe"
timeout 30 env WINEPREFIX="$WORK/build-prefix" wineserver -k 2>/dev/null || true

say "release $NEW_VERSION published on http://127.0.0.1:$PORT"
"$RELEASE_TOOL" publish --app kivelle --version "$NEW_VERSION" --key "$KEYS/first.key" \
    --base-url "http://127.0.0.1:$PORT" --out "$WORK/tree" "$NEW_SETUP" >"$OUT/publish.log" 2>&1 ||
    fail "publish failed ($OUT/publish.log)"
"$RELEASE_TOOL" verify "$WORK/tree" --app kivelle --key "$(cat "$KEYS/first.key.pub")" >>"$OUT/publish.log" 2>&1 ||
    fail "the published tree does not verify"
SERVER_LOG="$OUT/release-server.log"
: >"$SERVER_LOG"
python3 "$ROOT/scripts/windows/release_server.py" "$WORK/tree" "$PORT" "$WORK/port" "$SERVER_LOG" \
    --token "kivelle=$PROGRAM_TOKEN" --token "kivelle-catalog=$CATALOG_TOKEN" &
EXTRA_PIDS="$!"
wait_until 20 test -s "$WORK/port" || fail "the release server did not start"
status() { # status [TOKEN]: the server's answer to the program channel's query
    python3 - "http://127.0.0.1:$PORT/v1/apps/kivelle/latest" "${1:-}" <<'PY'
import sys, urllib.request, urllib.error
request = urllib.request.Request(sys.argv[1])
if sys.argv[2]:
    request.add_header("Authorization", "Bearer " + sys.argv[2])
try:
    print(urllib.request.urlopen(request).status)
except urllib.error.HTTPError as e:
    print(e.code)
PY
}
[ "$(status)" = 401 ] && [ "$(status "$CATALOG_TOKEN")" = 401 ] && [ "$(status "$PROGRAM_TOKEN")" = 200 ] ||
    fail "the server does not check its tokens"
: >"$SERVER_LOG"

start_display
make_prefix

say "silent install of $OLD_VERSION, with progress already recorded"
timeout 300 "${WINE[@]}" "$OLD_SETUP" /VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP- >"$OUT/setup-old.log" 2>&1 ||
    fail "the setup program of $OLD_VERSION failed"
mkdir -p "$DATA_DIR"
cat >"$DATA_DIR/progress.json" <<'EOF'
{
 "app": "kivelle",
 "schema": 1,
 "stories": {
  "s003": {
   "goals": {
    "s003:mirror": {"at": "2026-12-20T19:30:00"},
    "s003:a1": {"at": "2026-12-21T20:05:00"},
    "s003:a2": {"at": "2026-12-22T21:40:00"}
   },
   "slots": [],
   "favorite": true
  }
 },
 "cards": {"d3:c1": "2026-12-23T18:00:00"}
}
EOF
progress_marks() { # the marked goals, favourites and cards of a progress file, one per line
    python3 -c '
import json, sys
doc = json.load(open(sys.argv[1], encoding="utf-8"))
for sid, story in doc["stories"].items():
    for goal in story.get("goals", {}):
        print("goal", sid, goal)
    if story.get("favorite"):
        print("favorite", sid)
for card in doc.get("cards", {}):
    print("card", card)' "$1" | sort
}
progress_marks "$DATA_DIR/progress.json" >"$WORK/marks-before"

say "$OLD_VERSION finds $NEW_VERSION, downloads and verifies it"
start_kivelle "$OUT/kivelle-old.log"
wait_for_frame update-old-started
TEMP_DIR="$(timeout 60 "${WINE[@]}" winepath -u "$(timeout 60 "${WINE[@]}" cmd /c echo '%TEMP%' | tr -d '\r')")"
DOWNLOADED="$TEMP_DIR/kivelle-update/kivelle-setup-$NEW_VERSION.exe"
wait_until 180 test -f "$DOWNLOADED" || fail "the setup program was not downloaded into %TEMP%\\kivelle-update"
cmp -s "$DOWNLOADED" "$NEW_SETUP" || fail "the downloaded setup program differs from the published one"
[ ! -e "$DOWNLOADED.part" ] || fail "a partial download was left"
grep -q "^GET /v1/apps/kivelle/latest 200$" "$SERVER_LOG" || fail "no authorised release query ($SERVER_LOG)"
grep -q "^GET /files/kivelle/$NEW_VERSION/kivelle-setup-$NEW_VERSION.exe 200$" "$SERVER_LOG" ||
    fail "no authorised download ($SERVER_LOG)"
if grep -q " 401$" "$SERVER_LOG"; then fail "a request without its token ($SERVER_LOG)"; fi

# The banner under the title bar offers the restart once the download is verified.
sleep 3
screenshot update-banner
read -r WX WY WW WH <<<"$(window_geometry)"
BANNER="$(python3 "$ROOT/scripts/windows/find_banner_action.py" "$OUT/update-banner.png" "$WX" "$WY" "$WW" "$WH")" ||
    fail "no update banner ($OUT/update-banner.png)"
read -r BX BY <<<"$BANNER"
echo "the banner's \"Перезапустить и обновить\" at $BX,$BY (screenshot $OUT/update-banner.png)"

# One more mark, made just before the restart, so that the restart's flush is
# what writes it: the first story's page, its "Полный гардероб" tile (places of
# the window at its first-start size, below the banner).
BANNER_HEIGHT=$((2 * (BY - WY - 38)))
click $((WX + 267)) $((WY + 450 + BANNER_HEIGHT))
sleep 3
screenshot update-story-page
click $((WX + 309)) $((WY + 483 + BANNER_HEIGHT))
echo "goal s003 s003:wardrobe" >>"$WORK/marks-before"
sort -o "$WORK/marks-before" "$WORK/marks-before"

say "\"Перезапустить и обновить\""
# At once, while the mark's write is still waiting for its delay.
xdotool mousemove --sync "$BX" "$BY" click 1
setup_running() { pgrep -f "kivelle-setup-$NEW_VERSION.exe" >/dev/null; }
wait_until 60 setup_running || fail "the setup program was not started"
tr '\0' ' ' </proc/"$(pgrep -f "kivelle-setup-$NEW_VERSION.exe" | head -1)"/cmdline >"$WORK/setup-cmdline" 2>/dev/null || true
grep -q -- "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART /SP-" "$WORK/setup-cmdline" ||
    fail "the setup program was started without its four flags: $(cat "$WORK/setup-cmdline")"
ls "$DATA_DIR/backups" | grep -q 'before-update' || fail "no before-update backup"
no_window() { ! has_window; }
wait_until 60 no_window || fail "the old version's window stayed open"
# The setup program waits until kivelle.exe has ended before it replaces files.
if ! wait_until 60 no_kivelle; then
    echo "NOTE: kivelle.exe did not end within 60 s after its window closed; ended by force" >&2
    EXIT_HANGS=$((${EXIT_HANGS:-0} + 1))
    for pid in $(kivelle_pids); do kill -9 "$pid" 2>/dev/null || true; done
fi

say "$NEW_VERSION installed and started"
new_installed() { [ "$(reg_value "$UNINSTALL_KEY" DisplayVersion)" = "$NEW_VERSION" ]; }
wait_until 180 new_installed || fail "$NEW_VERSION was not installed"
wait_until 120 has_window || fail "the setup program did not start $NEW_VERSION"
wait_for_frame update-new-started
whats_new_seen() { grep -q "\"last_seen_version\":\"$NEW_VERSION\"" "$DATA_DIR/settings.json"; }
wait_until 60 whats_new_seen || fail "$NEW_VERSION did not take note of its changelog"
sleep 3
screenshot update-whats-new
echo "what's new: $OUT/update-whats-new.png"

say "progress intact"
progress_marks "$DATA_DIR/progress.json" >"$WORK/marks-after"
diff -u "$WORK/marks-before" "$WORK/marks-after" || fail "the progress changed across the update"
backup="$(ls "$DATA_DIR/backups" | grep 'before-update' | head -1)"
progress_marks "$DATA_DIR/backups/$backup" >"$WORK/marks-backup"
diff -u "$WORK/marks-before" "$WORK/marks-backup" || fail "the before-update backup lacks the progress"

close_kivelle
say "passed${EXIT_HANGS:+ (kivelle.exe had to be ended by force $EXIT_HANGS time(s) after closing)}"
echo "look at $OUT/update-banner.png and $OUT/update-whats-new.png"
