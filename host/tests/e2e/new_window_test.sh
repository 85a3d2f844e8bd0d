#!/usr/bin/env bash
# A page's new windows: window.open and a link with a target open the page again in windows of
# their own (sized as the page asked, else a default), windows open from those as well, a
# page's window.close() takes its window away, and closing the main window ends the program
# with status 0 at once while the others are still open.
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
# The id among the open ones that is not in the earlier list.
newest() { comm -13 <(echo "$1") <(opened) | head -n 1; }
click() { xdotool mousemove --window "$1" "$2" "$3" click 1; }

wait_until 30 "the page to be drawn" page_shown "$main"
[ "$(opened_count)" = 0 ] || fail "a window was open before any was asked for"

# window.open, with the size the page asks for; the private origin serves the new window too.
before=$(opened)
click "$main" 150 80
wait_until 20 "the window.open window" has_windows 1
second=$(newest "$before")
wait_until 30 "the page in the window.open window" page_shown "$second"
[ "$(client_size "$second")" = 640x480 ] || fail "window.open gave $(client_size "$second")"

# From the new window, another one.
before=$(opened)
click "$second" 150 80
wait_until 20 "a window opened from a new window" has_windows 2
third=$(newest "$before")
wait_until 30 "the page in the nested window" page_shown "$third"

# A link with a target names no size.
before=$(opened)
click "$main" 150 220
wait_until 20 "the link's window" has_windows 3
linked=$(newest "$before")
wait_until 30 "the page in the link's window" page_shown "$linked"
[ "$(client_size "$linked")" = 1024x768 ] || fail "the link's window is $(client_size "$linked")"

# window.close() in a new window takes the whole window away; the others stay.
click "$third" 150 360
wait_until 20 "window.close() to close the nested window" has_windows 2
opened | grep -qx "$third" && fail "the closed window is still there"
program_running || fail "closing a new window ended the program"
[ "$(window_id Tervalo)" = "$main" ] || fail "the main window went with a new window"

xdotool windowactivate --sync "$main" key --clearmodifiers alt+F4
wait_program 10
[ "$STATUS" = 0 ] || fail "closing the main window ended with status $STATUS"
exit 0
