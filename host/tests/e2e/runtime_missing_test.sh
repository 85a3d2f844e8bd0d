#!/usr/bin/env bash
# Without the web view runtime: the "Error" dialog, whose link opens the runtime's download page
# and leaves it open; closing it ends the program with status 101 and the setup failure.
source "$(dirname "$0")/lib.sh"
program=$1

[ "$(id -u)" = 0 ] || skip "hiding the runtime needs a private mount namespace (root)"
library=$(ldconfig -p | awk '/libwebkit2gtk-4\.1\.so\.0 / && !found {print $NF; found = 1}')
[ -n "$library" ] || fail "the runtime library is not installed, so nothing can be hidden"
library=$(readlink -f "$library")

start_display
new_home
# The download page opens in the "browser" of this home: a program that notes the address.
opened="$WORK/opened"
mkdir -p "$HOME/.local/share/applications" "$HOME/.config"
cat >"$WORK/browser" <<EOS
#!/bin/sh
echo "\$1" >>"$opened"
EOS
chmod +x "$WORK/browser"
printf '[Desktop Entry]\nType=Application\nName=Probe\nExec=%s %%u\nMimeType=x-scheme-handler/https;\n' \
  "$WORK/browser" >"$HOME/.local/share/applications/probe-browser.desktop"
printf '[Default Applications]\nx-scheme-handler/https=probe-browser.desktop\n' >"$HOME/.config/mimeapps.list"

start_program unshare -m sh -c 'mount --bind /dev/null "$1" && exec "$2"' - "$library" "$program"
dialog=$(wait_window Error)
data_folder=$(find "$HOME/.local/share" -mindepth 1 -maxdepth 1 -type d ! -name applications)
[ -n "$data_folder" ] || fail "the user data folder does not exist while the dialog is shown"

# The keyboard reaches the link after the OK button; Return on it opens the page.
xdotool windowfocus --sync "$dialog" key --delay 100 Tab Return
wait_until 10 "the download page to be opened" test -s "$opened"
grep -qx "https://packages.debian.org/stable/libwebkit2gtk-4.1-0" "$opened" ||
  fail "opened: $(cat "$opened")"
program_running || fail "the dialog closed when its link was followed"
[ -n "$(window_id Error)" ] || fail "the dialog is gone"

xdotool windowfocus --sync "$dialog" key Escape
wait_program
[ "$STATUS" = 101 ] || fail "status $STATUS"
grep -q "Failed to setup app: .*Could not find the webview runtime, make sure it is installed" \
  "$WORK/stderr" || fail "no setup failure on standard error"

# SIGTERM while the dialog waits ends the program as it would end the loop: status 0.
start_program unshare -m sh -c 'mount --bind /dev/null "$1" && exec "$2"' - "$library" "$program"
wait_window Error >/dev/null
kill -TERM "$PROGRAM_PID"
wait_program 10
[ "$STATUS" = 0 ] || fail "SIGTERM during the dialog ended with status $STATUS"
exit 0
