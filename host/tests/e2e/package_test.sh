#!/usr/bin/env bash
# The Debian package: its fields, its runtime dependencies (resolvable as a fresh install would
# resolve them), its files, an install into a scratch root, the installed program starting in
# its window, and an uninstall that leaves nothing behind.
source "$(dirname "$0")/lib.sh"
build_dir=$1 identifier=$2

command -v dpkg-deb >/dev/null || skip "dpkg-deb is not installed"
(cd "$build_dir" && cpack -G DEB -B "$WORK/cpack" >"$WORK/cpack.log" 2>&1) ||
  { cat "$WORK/cpack.log" >&2; fail "cpack failed"; }
deb=$(find "$WORK/cpack" -maxdepth 1 -name '*.deb')
[ -f "$deb" ] || fail "cpack wrote no .deb"

[ "$(dpkg-deb -f "$deb" Package)" = tervalo ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Version)" = 1.0.0 ] || fail "version $(dpkg-deb -f "$deb" Version)"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libwebkit2gtk-4.1-0 libgtk-3-0 libbrotli1 libc6; do
  [[ ", $depends" == *", $library "* || ", $depends" == *", $library,"* ]] ||
    fail "Depends lacks $library: $depends"
done
# What a fresh machine would pull from the registry: every dependency must resolve.
apt-get -s -o Debug::NoLocking=1 install "$deb" >"$WORK/apt.log" 2>&1 ||
  { cat "$WORK/apt.log" >&2; fail "the dependencies do not resolve"; }

dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./|/|' >"$WORK/contents"
sizes="16x16 32x32 48x48 64x64 128x128 256x256"
expected=(/usr/bin/tervalo "/usr/share/applications/$identifier.desktop")
for size in $sizes; do expected+=("/usr/share/icons/hicolor/$size/apps/tervalo.png"); done
for file in "${expected[@]}"; do
  grep -qxF "$file" "$WORK/contents" || fail "the package lacks $file"
done

# A scratch root with an empty package database; its libraries are those of this machine.
root="$WORK/root"
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates" "$root/var/lib/dpkg/triggers"
touch "$root/var/lib/dpkg/status"
dpkg --root="$root" --force-depends --force-not-root -i "$deb" >"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log" >&2; fail "dpkg -i failed"; }
dpkg --root="$root" -s tervalo | grep -q '^Status: install ok installed' || fail "not installed"

entry="$root/usr/share/applications/$identifier.desktop"
grep -qx 'Exec=tervalo' "$entry" || fail "the desktop entry does not start the program"
grep -qx 'Icon=tervalo' "$entry" || fail "the desktop entry names another icon"
grep -qx 'Name=Tervalo' "$entry" || fail "the desktop entry has another name"
for size in $sizes; do
  icon="$root/usr/share/icons/hicolor/$size/apps/tervalo.png"
  [ "$(identify -format '%wx%h' "$icon")" = "$size" ] || fail "$icon is not $size"
done

start_display
new_home
start_program "$root/usr/bin/tervalo"
wait_until 30 "the installed program's window" window_id Tervalo
sleep 1
program_running || fail "the installed program ended"
kill -TERM "$PROGRAM_PID"
wait_program 10
[ "$STATUS" = 0 ] || fail "the installed program ended with status $STATUS, not 0"

dpkg --root="$root" --force-not-root -r tervalo >>"$WORK/dpkg.log" 2>&1 ||
  { cat "$WORK/dpkg.log" >&2; fail "dpkg -r failed"; }
left=""
[ -d "$root/usr" ] && left=$(find "$root/usr" -type f)
[ -z "$left" ] || fail "files left after removal: $left"
exit 0
