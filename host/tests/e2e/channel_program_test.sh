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

check_json "$result" .error null
check_json "$result" .origin '"tervalo://orvane.localhost"'
check_json "$result" .inlineStyle true
check_json "$result" .handlerRan true
check_json "$result" .policyElements 0
check_json "$result" .prototypeWritable true
check_json "$result" .violations '[]'
check_json "$result" .shell '"object"'
check_json "$result" .rawChannel '"undefined"'
check_json "$result" .name.value '"Tervalo"'
check_json "$result" .version.value '"1.0.0"'
check_json "$result" .identifier.value '"rs.tervalo.desktop.decision-workbench.app"'
check_json "$result" .kind.value '"deb"'
check_json "$result" .caption.value '"Tervalo"'
check_json "$result" .windows.value '["main"]'
check_json "$result" .size.value '{"width":1180,"height":820}'
check_json "$result" .views.value '[{"label":"main","window":"main"}]'
check_json "$result" .home.value "\"$HOME\""
check_json "$result" .retitle.error '"command \"window/caption-write\" refused: it is not in the permission set"'
check_json "$result" .close.error '"command \"window/close\" refused: it is not in the permission set"'
check_json "$result" .tray.error '"command \"tray/icon-create\" is not available on this platform"'
check_json "$result" .frame '"command \"app/product-name\" refused: it is not allowed to content from \"null\""'
# Nothing that was refused ran: the window has its title and is still open.
[ -n "$(window_id Tervalo)" ] || fail "the window lost its title or closed"
program_running || fail "the program ended"
exit 0
