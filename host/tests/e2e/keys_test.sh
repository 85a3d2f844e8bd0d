#!/usr/bin/env bash
# The reload keys: F5 and Ctrl+R start the page again from its empty model, Ctrl+R also with a
# Cyrillic layout active.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/page_shots.sh"
program=$1 page=$2

page_has "$page" "Sačuvaj model" || skip "the embedded page cannot save a model yet"

start_display
new_home
use_download_folder
start_program "$program"
window=$(wait_window Tervalo)

# The runtime hands a click and the key presses around it to the page by separate ways, so a
# click can overtake keys still on their way, and keys a click: the goal field is clicked and
# shows its focus before anything is typed, and the typing and the Tab presses to "Sačuvaj
# model" (five stops on: the two name fields and their add buttons) go as keys alone.
click_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1
  pointer_away
}
goal_focused() { (($(differing "$WORK/start.png") > 3000)); }
type_goal_and_save() {
  click_at 590 288
  wait_until 10 "the goal field to take the focus" goal_focused
  xdotool type --delay 80 "$1"
  xdotool key --delay 80 Tab Tab Tab Tab Tab Return
  wait_download "$downloads/$1.json"
  [ "$(cat "$downloads/$1.json")" = "${empty_model/'"goal": ""'/'"goal": "'$1'"'}" ] ||
    fail "saved $1.json differs: $(cat "$downloads/$1.json")"
}

wait_until 60 "the page to be drawn" workbench_drawn "$window"
xdotool windowfocus --sync "$window"
pointer_away
wait_until 10 "the page to settle" settled_shot "$WORK/start.png"

type_goal_and_save Nabavka
(($(differing "$WORK/start.png") > 200)) || fail "the typed goal does not show"
xdotool key F5
wait_until 30 "F5 to start the page again" same_as "$WORK/start.png"

# Only the new goal is in the model now; then Ctrl+R, and nothing is left of that either.
type_goal_and_save Drugi
xdotool key ctrl+r
wait_until 30 "Ctrl+R to start the page again" same_as "$WORK/start.png"

# With a Serbian Cyrillic layout first and a Latin one second, Ctrl and the key of R (which
# types "р" there) reloads as well.
click_at 590 288
wait_until 10 "the goal field to take the focus" goal_focused
xdotool type --delay 80 Treci
setxkbmap -layout rs,us
xdotool key ctrl+Cyrillic_er
wait_until 30 "Ctrl+R in Cyrillic to start the page again" same_as "$WORK/start.png"
setxkbmap -layout us
click_at 112 584
wait_download "$downloads/mcda-edge-scales.json"
[ "$(cat "$downloads/mcda-edge-scales.json")" = "$empty_model" ] ||
  fail "the model after the reloads is not empty: $(cat "$downloads/mcda-edge-scales.json")"

program_running || fail "the program ended"
exit 0
