#!/usr/bin/env bash
# Under a window manager: the window cannot be made smaller than its minimum; a close request,
# SIGTERM and SIGINT all end the program with status 0, and it writes nothing of its own outside
# the web view's user data folder.
source "$(dirname "$0")/lib.sh"
program=$1

start_display
start_window_manager

# Everything in the home directory but the user data folder and the runtime's cache.
own_files() {
  find "$HOME" -mindepth 1 \( -path "$HOME/.local/share/*" -o -path "$HOME/.cache" \) -prune \
    -o -type f -print | sort
}

new_home
start_program "$program"
window=$(wait_window Tervalo)
xdotool windowsize --sync "$window" 400 300 || true
sleep 1
size=$(client_size "$window")
[ "$size" = 900x650 ] || fail "asked for 400x300, the window became $size"
sleep 1
before=$(own_files)
xdotool windowactivate --sync "$window" key --clearmodifiers alt+F4
wait_program
[ "$STATUS" = 0 ] || fail "closing the window ended with status $STATUS"
wrote_own_output && fail "the program wrote output"
after=$(own_files)
[ "$before" = "$after" ] || fail "files appeared: $(comm -13 <(echo "$before") <(echo "$after"))"
[ -z "$(window_id Tervalo)" ] || fail "the window is still there"

for signal in TERM INT; do
  new_home
  start_program "$program"
  wait_window Tervalo >/dev/null
  sleep 1
  kill "-$signal" "$PROGRAM_PID"
  wait_program 10
  [ "$STATUS" = 0 ] || fail "SIG$signal ended the program with status $STATUS"
done
exit 0
