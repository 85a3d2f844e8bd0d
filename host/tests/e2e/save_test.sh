#!/usr/bin/env bash
# Saving the empty model from the keyboard, twice: both files land in the user's download folder
# and the second save leaves the first file as it was.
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

expected=$(printf '{\n  "version": 1,\n  "method": "edge-scale-mcda",\n  "goal": "",\n  "crits": [],\n  "alts": [],\n  "edges": {}\n}')
# The page has the focus at start. Tab passes the six step buttons, the goal field and the two
# name fields with their add buttons; the next stop is "Sačuvaj model".
wait_until 60 "the page to be drawn" workbench_drawn "$window"
xdotool windowfocus --sync "$window"
xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Return
wait_download "$downloads/mcda-edge-scales.json"
[ "$(cat "$downloads/mcda-edge-scales.json")" = "$expected" ] ||
  fail "saved text differs: $(cat "$downloads/mcda-edge-scales.json")"

xdotool key Return
wait_download "$downloads/mcda-edge-scales (1).json"
[ "$(cat "$downloads/mcda-edge-scales (1).json")" = "$expected" ] || fail "second save differs"
[ "$(cat "$downloads/mcda-edge-scales.json")" = "$expected" ] || fail "the first file was changed"
[ "$(ls "$downloads" | wc -l)" = 2 ] || fail "download folder holds: $(ls "$downloads")"
exit 0
