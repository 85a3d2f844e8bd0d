#!/usr/bin/env bash
# The private origin through the real web view, seen from a probe page that saves what it was
# served; with no download folder configured the result lands in the home directory.
source "$(dirname "$0")/lib.sh"
program=$1

start_display
new_home
start_program "$program"
wait_window Tervalo >/dev/null
result="$HOME/probe-result.json"
wait_download "$result"

check() {
  local query=$1 want=$2 got
  got=$(jq -c "$query" "$result")
  [ "$got" = "$want" ] || fail "$query is $got, expected $want"
}
check .error null
check .href '"tervalo://orvane.localhost/"'
check .origin '"tervalo://orvane.localhost"'
check .scriptRan true
check .handlerRan true
check .pageServed true
for name in root index missing query post pictureUpper; do
  check ".$name.status" 200
  check ".$name.type" '"text/html"'
  check ".$name.samePage" true
done
check .picture.status 200
check .picture.type '"image/svg+xml"'
check .picture.samePage true
# The two headers of every page response, and nothing else from the program.
check .root.allowOrigin '"tervalo://orvane.localhost"'
check .root.headers '["access-control-allow-origin","content-type"]'
check .post.headers '["access-control-allow-origin","content-type"]'
exit 0
