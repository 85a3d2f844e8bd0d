#!/usr/bin/env bash
# The page rendered in the window: the header's text and the navigation's current step.
source "$(dirname "$0")/lib.sh"
program=$1 page=$2

page_has "$page" "<header>" || skip "the embedded page has no header and navigation to look at yet"
start_display
new_home
start_program "$program"
window=$(wait_window Tervalo)
wait_until 30 "the header and navigation to be drawn" workbench_drawn "$window"
exit 0
