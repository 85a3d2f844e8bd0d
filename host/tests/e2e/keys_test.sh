#!/usr/bin/env bash
# The browser keys: F5 and Ctrl+R start the page again from its empty model, Ctrl+R also with a
# Cyrillic layout active; the zoom and developer-tools keys do nothing at all.
source "$(dirname "$0")/lib.sh"
program=$1 page=$2

page_has "$page" "Sačuvaj model" || skip "the embedded page cannot save a model yet"

start_display
new_home
downloads="$HOME/Preuzimanja"
mkdir -p "$HOME/.config"
echo 'XDG_DOWNLOAD_DIR="$HOME/Preuzimanja"' >"$HOME/.config/user-dirs.dirs"
start_program "$program"
window=$(wait_window Tervalo)

# The upper part of the page: the header, the steps and the goal field. (Not the bottom edge,
# where a download may show something of its own for a while.)
page_shot() {
  import -window "$window" "$WORK/shot.png" &&
    convert "$WORK/shot.png" -crop 1180x500+0+0 +repage "$1"
}
differing() {
  page_shot "$WORK/now.png" && compare -metric AE -fuzz 10% "$1" "$WORK/now.png" null: 2>&1 || true
}
# Alike but for a few edge pixels, which the runtime does not always draw the same twice.
same_as() { (($(differing "$1") < 40)); }
# Two shots in a row alike: nothing is still being drawn.
settled_shot() {
  page_shot "$1" && sleep 0.5 && same_as "$1"
}

empty=$(printf '{\n  "version": 1,\n  "method": "edge-scale-mcda",\n  "goal": "",\n  "crits": [],\n  "alts": [],\n  "edges": {}\n}')
# The runtime hands a click and the key presses around it to the page by separate ways, so a
# click can overtake keys still on their way, and keys a click: the goal field is clicked and
# shows its focus before anything is typed, and the typing and the Tab presses to "Sačuvaj
# model" (five stops on: the two name fields and their add buttons) go as keys alone. The
# pointer then rests on the header, which has no hover look.
click_at() {
  xdotool mousemove --window "$window" "$1" "$2" click 1 mousemove --window "$window" 1100 40
}
goal_focused() { (($(differing "$WORK/start.png") > 3000)); }
type_goal_and_save() {
  click_at 590 288
  wait_until 10 "the goal field to take the focus" goal_focused
  xdotool type --delay 80 "$1"
  xdotool key --delay 80 Tab Tab Tab Tab Tab Return
  wait_download "$downloads/$1.json"
  [ "$(cat "$downloads/$1.json")" = "${empty/'"goal": ""'/'"goal": "'$1'"'}" ] ||
    fail "saved $1.json differs: $(cat "$downloads/$1.json")"
}

wait_until 60 "the page to be drawn" workbench_drawn "$window"
xdotool windowfocus --sync "$window" mousemove --window "$window" 1100 40
wait_until 10 "the page to settle" settled_shot "$WORK/start.png"

type_goal_and_save Nabavka
(($(differing "$WORK/start.png") > 200)) || fail "the typed goal does not show"
xdotool key F5
wait_until 20 "F5 to start the page again" same_as "$WORK/start.png"

# Only the new goal is in the model now; then Ctrl+R, and nothing is left of that either.
type_goal_and_save Drugi
xdotool key ctrl+r
wait_until 20 "Ctrl+R to start the page again" same_as "$WORK/start.png"

# With a Serbian Cyrillic layout first and a Latin one second, Ctrl and the key of R (which
# types "р" there) reloads as well.
type_goal_and_save Treci
setxkbmap -layout rs,us
xdotool key ctrl+Cyrillic_er
wait_until 20 "Ctrl+R in Cyrillic to start the page again" same_as "$WORK/start.png"
setxkbmap -layout us
click_at 112 584
wait_download "$downloads/mcda-edge-scales.json"
[ "$(cat "$downloads/mcda-edge-scales.json")" = "$empty" ] ||
  fail "the model after the reloads is not empty: $(cat "$downloads/mcda-edge-scales.json")"

# A key that zoomed or opened developer tools would change the page or add a window; a second
# is plenty for either to show.
wait_until 10 "the page to settle" settled_shot "$WORK/before.png"
windows_before=$(xdotool search --onlyvisible --pid "$PROGRAM_PID" | wc -l)
# Keys of one kind go together: a zoom in and a zoom out would undo each other.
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
