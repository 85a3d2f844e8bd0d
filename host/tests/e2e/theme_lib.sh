# Shared steps of the desktop theme tests: a settings portal of the test's own, the window's
# dark-variant hint and screenshots of the page to compare. Sourced after lib.sh.

PORTAL_PID=""
# The portal goes first: cleanup waits for every child.
trap '[ -n "$PORTAL_PID" ] && kill "$PORTAL_PID" 2>/dev/null; cleanup' EXIT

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

# The user's own GTK setting asks for the dark variant, in the new home's GTK settings file.
gtk_setting_dark() {
  mkdir -p "$HOME/.config/gtk-3.0"
  printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$HOME/.config/gtk-3.0/settings.ini"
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

# run_with_portal <program> <portal arguments...>: a fresh home with a portal of its own, then
# the program; window is its window.
run_with_portal() {
  local program=$1
  shift
  new_home
  start_portal "$@"
  start_program "$program"
  window=$(wait_window Tervalo)
}

end_run() {
  stop_program
  stop_portal
}
