#!/usr/bin/env bash
# A user data folder that cannot be created: status 101 with the system's error, and no dialog.
source "$(dirname "$0")/lib.sh"
program=$1

start_display
new_home
# A file where a folder would have to be: nothing can be created below it.
touch "$HOME/blocked"
export XDG_DATA_HOME="$HOME/blocked/share"
start_program "$program"
wait_program
[ "$STATUS" = 101 ] || fail "status $STATUS"
grep -qx "Failed to setup app: Not a directory" "$WORK/stderr" ||
  fail "standard error: $(cat "$WORK/stderr")"
[ -z "$(window_id Error)" ] || fail "a dialog was shown"
exit 0
