#!/usr/bin/env bash
# A page's new windows: window.open and a link with a target open the page again in windows of
# their own (sized as the page asked, else a default), windows open from those as well, a
# page's window.close() takes its window away, and closing the main window ends the program
# with status 0 at once while the others are still open. The shell answers no call from a page
# in such a window, delivers it none of the main window's events, and takes none of its calls
# as the main window's: its subscriptions and events never reach the main window.
source "$(dirname "$0")/lib.sh"
program=$1
title="new window probe"

start_display
start_window_manager
new_home
start_program "$program"
main=$(wait_window Tervalo)

shot="$WORK/window.png"
page_shown() {
  import -window "$1" "$shot" && (($(count_colour "$shot" 200x200+300+20 "#00a000") > 30000))
}
# Visible windows with the probe's title, one id a line, sorted.
opened() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | sort || true; }
opened_count() { opened | grep -c . || true; }
has_windows() { [ "$(opened_count)" = "$1" ]; }
# Raised and focused first: the windows overlap, and a click on a window without the focus may
# only give it the focus.
click() { xdotool windowactivate --sync "$1" mousemove --window "$1" "$2" "$3" click 1; }
# open_by_click <window> <x> <y> <what>: a click there opens one window more, which shows the
# page; NEW is its id.
open_by_click() {
  local before count
  before=$(opened)
  count=$(opened_count)
  click "$1" "$2" "$3"
  wait_until 20 "$4" has_windows $((count + 1))
  NEW=$(comm -13 <(echo "$before") <(opened))
  NEW=${NEW%%$'\n'*}
  wait_until 30 "the page in $4" page_shown "$NEW"
}

wait_until 30 "the page to be drawn" page_shown "$main"
[ "$(opened_count)" = 0 ] || fail "a window was open before any was asked for"

# window.open, with the size the page asks for; the private origin serves the new window too.
open_by_click "$main" 150 80 "the window.open window"
second=$NEW
[ "$(client_size "$second")" = 640x480 ] || fail "window.open gave $(client_size "$second")"
# From the new window, another one.
open_by_click "$second" 150 80 "a window opened from a new window"
third=$NEW
# A link with a target names no size.
open_by_click "$main" 150 220 "the link's window"
[ "$(client_size "$NEW")" = 1024x768 ] || fail "the link's window is $(client_size "$NEW")"

# Each new window's page calls as the shell's own script does, then lists the replies and every
# event delivered to it while the main window sends its own.
refused=()
for cmd in app/product-name window/caption-read window/window-list event/subscribe event/broadcast; do
  refused+=("command \"$cmd\" refused: it comes from a page outside the shell's windows")
done
want=$(printf '%s\n' "${refused[@]}" | jq -R . | jq -sc .)
for name in open nested link; do
  wait_download "$HOME/$name-result.json"
  check_json "$HOME/$name-result.json" '[.replies[] | .error // "answered: \(.)"]' "$want"
  check_json "$HOME/$name-result.json" .delivered '[]'
done
# The main window still hears its own events, and nothing else.
click "$main" 150 500
wait_download "$HOME/main-result.json"
check_json "$HOME/main-result.json" .heardOwn true
check_json "$HOME/main-result.json" .foreign '[]'

# window.close() in a new window takes the whole window away; the others stay.
click "$third" 150 360
wait_until 20 "window.close() to close the nested window" has_windows 2
grep -qx "$third" <<<"$(opened)" && fail "the closed window is still there"
program_running || fail "closing a new window ended the program"
[ "$(window_id Tervalo)" = "$main" ] || fail "the main window went with a new window"

xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait_program 10
[ "$STATUS" = 0 ] || fail "closing the main window ended with status $STATUS"
exit 0
