#!/usr/bin/env bash
# Installs the Debian package the way a user would, on a clean Debian 12:
#   scripts/test-deb-install.sh [PACKAGE.deb]     (default: dist/kivelle_*_amd64.deb)
# In a copy of a minimal Debian 12 root (made once with debootstrap and kept in
# $KIVELLE_DEBROOT_CACHE, default /var/cache/kivelle-debroot), apt installs the
# package with what it depends on from the Debian mirror; kivelle then starts
# as a user on an X server in memory (the host's Xvfb, its socket shared with
# the root) and the screen is saved as dist/clean-install.png once the first
# frame is drawn; the window is closed, the package purged, and the user's
# data directory must be left as it was. Needs root (debootstrap, chroot,
# mounts) and the network; it is not part of test.sh.
set -euo pipefail
ROOT="$(cd "$(dirname "$0")/.." && pwd)"
CACHE="${KIVELLE_DEBROOT_CACHE:-/var/cache/kivelle-debroot}"
SHOT="${KIVELLE_DEB_SHOT:-$ROOT/dist/clean-install.png}"

fail() { echo "test-deb-install: $*" >&2; exit 1; }

[ "$(id -u)" -eq 0 ] || fail "needs root (debootstrap, chroot and mounts)"
if [ "$#" -ge 1 ]; then
    deb="$(realpath "$1")"
else
    debs=("$ROOT"/dist/kivelle_*_amd64.deb)
    deb="${debs[-1]}"
fi
[ -f "$deb" ] || fail "no package: run ./package.sh first, or name the .deb"
for tool in debootstrap Xvfb import; do
    command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (apt-get install debootstrap xvfb imagemagick)"
done

# The machine's own Debian mirror (deb822 or one-line sources), else Debian's.
mirror="$(grep -rhoE '^(URIs:[[:space:]]*|deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)[a-z]+://[^[:space:]]+/debian/?([[:space:]]|$)' \
    /etc/apt/sources.list /etc/apt/sources.list.d/ 2>/dev/null | grep -oE '[a-z]+://[^[:space:]]+' | head -n 1 || true)"
mirror="${mirror:-http://deb.debian.org/debian}"
security="${mirror%/debian*}/debian-security"

base="$CACHE/bookworm-minbase"
if [ ! -d "$base" ]; then
    echo "test-deb-install: making a clean Debian 12 root in $base (once)"
    mkdir -p "$CACHE"
    rm -rf "$base.new"
    debootstrap --variant=minbase bookworm "$base.new" "$mirror"
    mv "$base.new" "$base"
fi

work="$(mktemp -d /var/tmp/kivelle-debroot.XXXXXX)"
root="$work/root"
xvfb_pid=""
cleanup() {
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    for mount in tmp/.X11-unix sys dev proc; do
        mountpoint -q "$root/$mount" 2>/dev/null && umount -R "$root/$mount"
    done
    rm -rf "$work"
}
trap cleanup EXIT
echo "test-deb-install: copying the clean root"
cp -a "$base" "$root"

cat >"$root/etc/apt/sources.list" <<EOF
deb $mirror bookworm main
deb $mirror bookworm-updates main
deb $security bookworm-security main
EOF
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev" && mount --make-rslave "$root/dev"
mount -t sysfs sysfs "$root/sys"

in_root() { chroot "$root" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin LANG=C.UTF-8 "$@"; }

cp "$deb" "$root/tmp/"
in_root apt-get update -q
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/tmp/$(basename "$deb")"
for file in /usr/bin/kivelle /usr/share/applications/app.kivelle.Kivelle.desktop \
    /usr/share/icons/hicolor/48x48/apps/app.kivelle.Kivelle.png /usr/share/metainfo/app.kivelle.Kivelle.metainfo.xml; do
    in_root test -f "$file" || fail "the package installed no $file"
done
in_root dpkg-query -W -f='${Status}\n' fonts-noto-color-emoji | grep -q "install ok installed" \
    || fail "apt did not bring the recommended colour emoji font"

# The player: an ordinary user with the default data directory under HOME.
in_root useradd --create-home --shell /bin/sh player
home="$root/home/player"
data="$home/.local/share/Kivelle"

display=$((100 + RANDOM % 800))
while [ -e "/tmp/.X11-unix/X$display" ]; do display=$((100 + RANDOM % 800)); done
Xvfb ":$display" -screen 0 1920x1080x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb_pid=$!
for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$display" ] && break; sleep 0.1; done
[ -e "/tmp/.X11-unix/X$display" ] || fail "Xvfb did not start"
mkdir -p "$root/tmp/.X11-unix"
mount --bind /tmp/.X11-unix "$root/tmp/.X11-unix"

frames=/home/player/frames.log
chroot --userspec=player:player "$root" env -i PATH=/usr/bin:/bin HOME=/home/player LANG=C.UTF-8 \
    DISPLAY=":$display" XDG_RUNTIME_DIR=/tmp KIVELLE_DEBUG_FRAMES="$frames" kivelle \
    >"$work/kivelle.log" 2>&1 &
kivelle_pid=$!
for _ in $(seq 300); do
    [ -s "$root$frames" ] && break
    kill -0 "$kivelle_pid" 2>/dev/null || { cat "$work/kivelle.log"; fail "kivelle ended before its first frame"; }
    sleep 0.1
done
[ -s "$root$frames" ] || { cat "$work/kivelle.log"; fail "no frame drawn within 30 s"; }
# The covers are decoded off the first frame; give them a moment to arrive.
sleep 3
kill -0 "$kivelle_pid" 2>/dev/null || { cat "$work/kivelle.log"; fail "kivelle ended after its first frame"; }
# The start-up failure window draws frames too: the program's log must show
# no failed start and no QML error.
if grep -E "программа: |is not installed|module .* not found|qrc:.*: .*(Error|error)|failed to load" "$work/kivelle.log"; then
    fail "kivelle started with errors (above)"
fi
# Every Qt plugin and QML module the running program has loaded belongs to a
# package the package depends on (directly: nothing is left to chance).
depends=" $(in_root dpkg-query -W -f='${Depends}' kivelle | sed 's/([^)]*)//g; s/[|,]/ /g') "
loaded="$(grep -oE '/usr/lib/[^ ]+/qt6/(plugins|qml)/[^ ]+\.so' "/proc/$kivelle_pid/maps" | sort -u)"
[ -n "$loaded" ] || fail "kivelle has loaded no Qt plugin: is it really running from the package?"
missing=""
for package in $(in_root dpkg-query -S $loaded | cut -d: -f1 | sort -u); do
    case "$depends" in *" $package "*) ;; *) missing="$missing $package" ;; esac
done
[ -z "$missing" ] || fail "kivelle loaded plugins from packages it does not depend on:$missing"
echo "test-deb-install: $(echo "$loaded" | wc -l) plugins and QML modules loaded, all from packages in Depends"
mkdir -p "$(dirname "$SHOT")"
DISPLAY=":$display" import -window root "$SHOT"
echo "test-deb-install: first frame drawn; screen saved as $SHOT"

# An orderly close, as the window's close button does, then the package goes.
kill -TERM "$kivelle_pid"
wait "$kivelle_pid" || fail "kivelle did not close cleanly"
[ -f "$data/install-id" ] && [ -f "$data/settings.json" ] || fail "no data directory at $data"
before="$(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum)"
in_root env DEBIAN_FRONTEND=noninteractive apt-get purge -y -q kivelle
in_root test ! -e /usr/bin/kivelle || fail "/usr/bin/kivelle is still there after the purge"
after="$(cd "$data" && find . -type f -print0 | sort -z | xargs -0 sha256sum)"
[ "$before" = "$after" ] || fail "purging the package changed the data directory"
echo "test-deb-install: installed, started and purged; the data directory was left alone:"
echo "$before" | sed 's/^[0-9a-f]*  /  /'
sed -n '/^\(QML\|qml\|qt\.\|Warning\|Critical\)/p' "$work/kivelle.log" | head -n 20
