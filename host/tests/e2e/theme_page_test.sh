#!/usr/bin/env bash
# The page looks the same whether the desktop prefers light or dark: at start, after a change
# while it runs, and on every step of the example model.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/theme_lib.sh"
program=$1 fake_portal=$2

start_display
start_window_manager

run_with_portal "$program" 1
wait_until 60 "the page to be drawn" workbench_drawn "$window"
dark_hint "$window" || fail "the window was not made dark"
settled_shot "$window" "$WORK/dark.png"
portal_says 2
wait_until 10 "the dark hint to go" light "$window"
settled_shot "$window" "$WORK/light.png"
same_page "$WORK/dark.png" "$WORK/light.png" "the page changed with the light preference"
portal_says 1
wait_until 10 "the dark hint to come back" dark_hint "$window"
settled_shot "$window" "$WORK/dark-again.png"
same_page "$WORK/dark.png" "$WORK/dark-again.png" "the page changed with the dark preference"
# Every step of the example model, with each kind of form control and chart the page draws.
# The first click on the page only gives it the pointer's focus; it lands on bare background.
click_at "$window" "1170 810"
wait_until 20 "the example model" example_loaded "$window"
shoot_steps "$window" dark-step
portal_says 2
wait_until 10 "the dark hint to go" light "$window"
shoot_steps "$window" light-step
for step in 0 1 2 3 4 5; do
  same_page "$WORK/dark-step-$step.png" "$WORK/light-step-$step.png" "step $((step + 1)) changed"
done
end_run

# A window that starts light shows the page as the one that started dark.
run_with_portal "$program" 0
wait_until 60 "the page to be drawn" workbench_drawn "$window"
light "$window" || fail "no preference made the window dark"
settled_shot "$window" "$WORK/light-start.png"
same_page "$WORK/dark.png" "$WORK/light-start.png" "the page differs between a dark and a light start"
program_running || fail "the program ended"
exit 0
