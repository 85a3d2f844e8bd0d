#!/usr/bin/env bash
# The private origin through the real web view, seen from a probe page that saves what it was
# served; with no download folder configured the result lands in the home directory.
source "$(dirname "$0")/lib.sh"
program=$1

start_display
new_home
start_program "$program"
window=$(wait_window Tervalo)
result="$HOME/probe-result.json"
wait_download "$result"
shot="$WORK/window.png"
page_shown() {
  import -window "$window" "$shot" && (($(count_colour "$shot" 200x200+490+310 "#00a000") > 30000))
}
wait_until 8 "the page to be drawn" page_shown

check_json "$result" .error null
check_json "$result" .href '"tervalo://orvane.localhost/"'
check_json "$result" .origin '"tervalo://orvane.localhost"'
check_json "$result" .scriptRan true
check_json "$result" .handlerRan true
check_json "$result" .pageServed true
for name in root index missing query post pictureUpper; do
  check_json "$result" ".$name.status" 200
  check_json "$result" ".$name.type" '"text/html"'
  check_json "$result" ".$name.samePage" true
done
check_json "$result" .picture.status 200
check_json "$result" .picture.type '"image/svg+xml"'
check_json "$result" .picture.samePage true
# The two headers of every page response, and nothing else from the program.
check_json "$result" .root.allowOrigin '"tervalo://orvane.localhost"'
check_json "$result" .root.headers '["access-control-allow-origin","content-type"]'
check_json "$result" .post.headers '["access-control-allow-origin","content-type"]'

# window.close() takes the page away and leaves the window: its green gives way to the window's
# own background.
page_gone() {
  import -window "$window" "$shot" && (($(count_colour "$shot" 200x200+490+310 "#00a000") == 0))
}
wait_until 20 "the web view to close" page_gone
program_running || fail "the program ended with the web view"
[ -n "$(window_id Tervalo)" ] || fail "the window closed with its web view"
exit 0
