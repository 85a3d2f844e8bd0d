#!/usr/bin/env bash
# The zoom keys, Ctrl with the wheel and the developer-tools keys do nothing: the page looks the
# same after them and no window opens.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/page_shots.sh"
program=$1

start_display
new_home
start_program "$program"
window=$(wait_window Tervalo)
wait_until 60 "the page to be drawn" workbench_drawn "$window"
xdotool windowfocus --sync "$window"
pointer_away
wait_until 10 "the page to settle" settled_shot "$WORK/before.png"
windows_before=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" | wc -l)

# Keys of one kind go together: a zoom in and a zoom out would undo each other. A second is
# plenty for a zoom or the developer tools to show.
unchanged_after() {
  xdotool key --delay 100 "$@"
  sleep 1
  same_as "$WORK/before.png" || fail "$* changed the page"
}
unchanged_after ctrl+plus ctrl+equal ctrl+KP_Add
unchanged_after ctrl+minus ctrl+KP_Subtract
unchanged_after F12 ctrl+shift+i ctrl+shift+j ctrl+shift+c
xdotool keydown ctrl click 4 click 4 keyup ctrl
sleep 1
same_as "$WORK/before.png" || fail "the wheel with Ctrl held changed the page"

windows_after=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" | wc -l)
[ "$windows_after" = "$windows_before" ] || fail "a key opened a window"
program_running || fail "the program ended"
exit 0
