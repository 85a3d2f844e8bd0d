#!/usr/bin/env bash
# The desktop's light or dark preference reaches the window when it is made and whenever it
# changes, through the settings portal and, where there is none, the desktop interface setting;
# the page looks the same either way.
source "$(dirname "$0")/lib.sh"
program=$1 probe=$2 fake_portal=$3

PORTAL_PID=""
trap 'cleanup; [ -n "$PORTAL_PID" ] && kill "$PORTAL_PID" 2>/dev/null; true' EXIT

# GTK marks a dark top-level window with this property; a light one has none.
dark_hint() { xprop -id "$1" _GTK_THEME_VARIANT | grep -q '= "dark"'; }
light() { ! dark_hint "$1"; }

# A screenshot once the window shows the same picture twice in a row.
settled_shot() {
  local window=$1 shot=$2
  import -window "$window" "$shot"
  for _ in $(seq 20); do
    sleep 0.3
    import -window "$window" "$WORK/again.png"
    [ "$(compare -metric AE "$shot" "$WORK/again.png" null: 2>&1 || true)" = 0 ] && return 0
    mv "$WORK/again.png" "$shot"
  done
  fail "the window did not settle"
}

# The page looks the same in both. Text and chart edges may be drawn again a shade apart, so
# differences one or two pixels thin are let through; an area that changes its colour (a dark
# form control or page) is not.
changed_area() {
  convert "$1" "$2" -compose difference -composite -colorspace gray -threshold 10% \
    -morphology Erode Square:1 -format '%[fx:round(mean*w*h)]' info:
}

same_page() {
  local area
  area=$(changed_area "$1" "$2")
  ((area == 0)) || {
    [ -n "${THEME_KEEP:-}" ] && cp "$1" "$2" "$THEME_KEEP"/
    fail "$3: an area of $area pixels changed"
  }
}

# Client-area positions on the page: "Učitaj primer" and the six step buttons.
EXAMPLE_BUTTON="375 584"
STEP_BUTTONS=(79 220 415 585 705 826)
STEP_ROW=149

# The pointer rests on the target before the click, and leaves the page's controls after it.
click_at() {
  xdotool mousemove --window "$1" $2
  sleep 0.2
  xdotool click 1 mousemove --window "$1" 1170 810
}

# The example opens at its results: the first place's green card is on screen.
example_loaded() {
  click_at "$1" "$EXAMPLE_BUTTON"
  sleep 0.5
  import -window "$1" "$WORK/example.png" &&
    (($(count_colour "$WORK/example.png" 340x70+55+275 "#E1F5EE") > 10000))
}

# The step's button in the navigation is the one filled with the accent colour.
step_shown() {
  import -window "$1" "$WORK/step.png" &&
    (($(count_colour "$WORK/step.png" "40x16+$(($2 - 20))+$((STEP_ROW - 8))" "#534AB7") > 300))
}

# shoot_steps <window> <prefix>: a settled screenshot of every step of the loaded example.
shoot_steps() {
  local window=$1 prefix=$2 step=0 x
  for x in "${STEP_BUTTONS[@]}"; do
    for _ in 1 2 3 4 5; do
      click_at "$window" "$x $STEP_ROW"
      step_shown "$window" "$x" && break
    done
    step_shown "$window" "$x" || fail "step $((step + 1)) did not open"
    settled_shot "$window" "$WORK/$prefix-$step.png"
    step=$((step + 1))
  done
}

# start_portal <value> [--without-read-one]: a portal of the test's own, fed through a pipe.
start_portal() {
  rm -f "$WORK/portal.in" "$WORK/portal.out"
  mkfifo "$WORK/portal.in"
  "$fake_portal" "$@" <"$WORK/portal.in" >"$WORK/portal.out" &
  PORTAL_PID=$!
  exec 7>"$WORK/portal.in"
  wait_until 10 "the portal" grep -q ready "$WORK/portal.out"
}

# The portal's value changes while the program runs.
portal_says() {
  echo "$1" >&7
  wait_until 10 "the portal's change $1" grep -q "changed $1" "$WORK/portal.out"
}

stop_portal() {
  exec 7>&-
  kill "$PORTAL_PID" 2>/dev/null || true
  wait "$PORTAL_PID" 2>/dev/null || true
  PORTAL_PID=""
}

stop_program() {
  kill "$PROGRAM_PID"
  wait_program
}

start_display
start_window_manager

# Dark at start, from the one-value read: the window is dark as soon as it is there.
new_home
start_portal 1
start_program "$program"
window=$(wait_window Tervalo)
dark_hint "$window" || fail "the window was not made dark: $(xprop -id "$window" _GTK_THEME_VARIANT)"
wait_until 60 "the page to be drawn" workbench_drawn "$window"
settled_shot "$window" "$WORK/dark.png"
# Changes while it runs, both ways; the page's own look stays as it was.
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
stop_program
stop_portal

# No preference is light, the page as in the dark window; a later wish for dark still arrives.
new_home
start_portal 0
start_program "$program"
window=$(wait_window Tervalo)
wait_until 60 "the page to be drawn" workbench_drawn "$window"
light "$window" || fail "no preference made the window dark"
settled_shot "$window" "$WORK/light-start.png"
same_page "$WORK/dark.png" "$WORK/light-start.png" "the page differs between a dark and a light start"
portal_says 1
wait_until 10 "the dark hint" dark_hint "$window"
stop_program
stop_portal

# A portal with only the older read call.
new_home
start_portal 1 --without-read-one
start_program "$program"
window=$(wait_window Tervalo)
dark_hint "$window" || fail "the older read call's dark was not applied"
stop_program
stop_portal

# The web view's preferred colour scheme follows too: the probe page turns from blue to green.
new_home
start_portal 1
start_program "$probe"
window=$(wait_window Tervalo)
shows() {
  import -window "$window" "$WORK/probe.png" &&
    (($(count_colour "$WORK/probe.png" 200x200+490+310 "$1") > 30000))
}
wait_until 20 "the probe page's dark colour" shows "#0000c0"
portal_says 2
wait_until 10 "the probe page's light colour" shows "#00a000"
stop_program
stop_portal

# No portal: the desktop interface setting decides, at start and while the program runs.
new_home
export GSETTINGS_BACKEND=keyfile
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
start_program "$program"
window=$(wait_window Tervalo)
dark_hint "$window" || fail "the setting's dark was not applied at start"
gsettings set org.gnome.desktop.interface color-scheme default
wait_until 10 "the setting's default to make it light" light "$window"
gsettings set org.gnome.desktop.interface color-scheme prefer-dark
wait_until 10 "the setting's dark while running" dark_hint "$window"
program_running || fail "the program ended"
exit 0
