#!/usr/bin/env bash
# Ctrl+P opens the print dialog over the window, as the page's own print button does; the
# dialog closes with Escape, opens again, and a quit request while it is open still ends the
# program with status 0.
source "$(dirname "$0")/lib.sh"
program=$1 page=$2

page_has "$page" "window.print()" || skip "the embedded page cannot print yet"
# The dialog's title is the toolkit's, in the language of the environment.
export LC_ALL=C LANGUAGE=C

start_display
start_window_manager
new_home
start_program "$program"
window=$(wait_window Tervalo)
wait_until 60 "the page to be drawn" workbench_drawn "$window"

print_dialog_gone() { ! window_id Print; }

xdotool windowactivate --sync "$window" key ctrl+p
dialog=$(wait_window Print 20)
xprop -id "$dialog" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$window")" ||
  fail "the print dialog does not belong to the window: $(xprop -id "$dialog" WM_TRANSIENT_FOR)"
xdotool windowactivate --sync "$dialog" key Escape
wait_until 10 "the print dialog to close" print_dialog_gone
program_running || fail "closing the print dialog ended the program"

xdotool windowactivate --sync "$window" key ctrl+p
wait_window Print 20 >/dev/null
kill -TERM "$PROGRAM_PID"
wait_program 10
[ "$STATUS" = 0 ] || fail "SIGTERM with the print dialog open ended with status $STATUS"
exit 0
