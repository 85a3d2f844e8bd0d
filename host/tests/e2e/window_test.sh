#!/usr/bin/env bash
# The window: its title and client area, the page rendered in it, the user data folder, and
# command-line arguments that change nothing.
source "$(dirname "$0")/lib.sh"
program=$1 page=$2

start_display
new_home
start_program "$program" --help --version -v index.html "--user-data-dir=$WORK/elsewhere"
window=$(wait_window Tervalo)
[ "$(client_size "$window")" = "1180x820" ] || fail "client area is $(client_size "$window")"

data_folder=$(find "$HOME/.local/share" -mindepth 1 -maxdepth 1 -type d)
[ -n "$data_folder" ] || fail "no user data folder under $HOME/.local/share"
[ "$(echo "$data_folder" | wc -l)" = 1 ] || fail "more than one folder: $data_folder"
[ -e "$WORK/elsewhere" ] && fail "an argument was taken as the user data folder"

page_has "$page" "<header>" || skip "the embedded page has no header and navigation to look at yet"
# The header: dark text on the white panel; the navigation: the accent colour of the first step.
shot="$WORK/window.png"
rendered() {
  import -window "$window" "$shot" &&
    (($(count_colour "$shot" 1180x60+0+0 "#1F2430") > 300)) &&
    (($(count_colour "$shot" 1180x200+0+60 "#534AB7") > 800))
}
wait_until 30 "the header and navigation to be drawn" rendered
program_running || fail "the program ended"
exit 0
