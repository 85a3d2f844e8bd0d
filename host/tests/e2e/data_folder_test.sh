#!/usr/bin/env bash
# Failures before there is a window: a user data folder that cannot be created gives status 101
# with the system's error and no dialog; no display at all gives status 101 too.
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

unset XDG_DATA_HOME
(
  unset DISPLAY WAYLAND_DISPLAY
  start_program "$program"
  wait_program
  [ "$STATUS" = 101 ] || fail "without a display: status $STATUS"
  grep -qx "cannot open the display" "$WORK/stderr" || fail "without a display: $(cat "$WORK/stderr")"
)
exit 0
