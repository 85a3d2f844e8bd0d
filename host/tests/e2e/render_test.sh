#!/usr/bin/env bash
# The page rendered in the window: the header's text and the navigation's current step.
source "$(dirname "$0")/lib.sh"
program=$1 page=$2

page_has "$page" "<header>" || skip "the embedded page has no header and navigation to look at yet"
start_display
new_home
start_program "$program"
window=$(wait_window Tervalo)
# The header: dark text on the white panel; the navigation: the accent colour of the first step.
shot="$WORK/window.png"
rendered() {
  import -window "$window" "$shot" &&
    (($(count_colour "$shot" 1180x90+0+0 "#1F2430") > 300)) &&
    (($(count_colour "$shot" 1180x120+0+90 "#534AB7") > 800))
}
wait_until 30 "the header and navigation to be drawn" rendered
exit 0
