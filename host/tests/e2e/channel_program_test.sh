#!/usr/bin/env bash
# The shell's script interface in the real program: the page's inline script, handlers and styles
# run with no policy added; calls from the main window's own origin run, a command outside the
# permission set and a frame of another origin are refused, and the window keeps its title.
source "$(dirname "$0")/lib.sh"
program=$1

start_display
new_home
start_program "$program"
wait_until 30 "the program's window" window_id Tervalo
result="$HOME/channel-result.json"
wait_download "$result"

check() {
  local query=$1 want=$2 got
  got=$(jq -c "$query" "$result")
  [ "$got" = "$want" ] || fail "$query is $got, expected $want"
}
check .error null
check .origin '"tervalo://orvane.localhost"'
check .inlineStyle true
check .handlerRan true
check .policyElements 0
check .prototypeWritable true
check .violations '[]'
check .shell '"object"'
check .rawChannel '"undefined"'
check .name.value '"Tervalo"'
check .version.value '"1.0.0"'
check .identifier.value '"rs.tervalo.desktop.decision-workbench.app"'
check .kind.value '"deb"'
check .caption.value '"Tervalo"'
check .windows.value '["main"]'
check .size.value '{"width":1180,"height":820}'
check .views.value '[{"label":"main","window":"main"}]'
check .home.value "\"$HOME\""
check .retitle.error '"command \"plugin:window|caption-write\" refused: it is not in the permission set"'
check .close.error '"command \"plugin:window|close\" refused: it is not in the permission set"'
check .tray.error '"command \"plugin:tray|icon-create\" is not available on this platform"'
check .frame '"command \"plugin:app|product-name\" refused: it is not allowed to content from \"null\""'
# Nothing that was refused ran: the window has its title and is still open.
[ -n "$(window_id Tervalo)" ] || fail "the window lost its title or closed"
program_running || fail "the program ended"
exit 0
