#!/usr/bin/env bash
# The window: its title and client area and the user data folder, with command-line arguments
# that change nothing.
source "$(dirname "$0")/lib.sh"
program=$1 config=$2

start_display
new_home
start_program "$program" --help --version -v index.html "--user-data-dir=$WORK/elsewhere"
window=$(wait_window Tervalo)
[ "$(client_size "$window")" = "1180x820" ] || fail "client area is $(client_size "$window")"

# The application identifier names the folder, directly under the user's data folder.
identifier=$(jq -r .identity.identifier "$config")
[ -d "$HOME/.local/share/$identifier" ] || fail "no user data folder $identifier"
[ "$(ls "$HOME/.local/share")" = "$identifier" ] || fail "also made: $(ls "$HOME/.local/share")"
[ -e "$WORK/elsewhere" ] && fail "an argument was taken as the user data folder"

program_running || fail "the program ended"
exit 0
