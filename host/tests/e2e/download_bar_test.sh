#!/usr/bin/env bash
# Saving the empty model from the keyboard: a bar over the bottom of the page names the file as
# it was written and its folder, opens the folder with the desktop's handler, and goes away with
# its close button or by itself, leaving the page as it was; it stays while the pointer rests on
# it. A save into a folder that cannot exist says that it failed and why; one into a folder whose
# name is not UTF-8 lands where the bar says. The bar is read through the accessibility tree.
#   download_bar_test.sh <program> <page> saved|failed|odd_folder
#   download_bar_test.sh <program> <page> held text|<button>
source "$(dirname "$0")/lib.sh"
program=$1 page=$2 mode=$3 part=${4:-}

page_has "$page" "Sačuvaj model" || skip "the embedded page cannot save a model yet"

# The program's accessibility bridge talks to the session's accessibility bus.
home_with_bridge() {
  new_home
  unset NO_AT_BRIDGE
  mkdir -p "$HOME/.config"
  echo "XDG_DOWNLOAD_DIR=\"$1\"" >"$HOME/.config/user-dirs.dirs"
}

bar() { /usr/bin/python3 "$E2E_DIR/download_bar.py" "$PROGRAM_PID" "$@"; }
bar_says() { [ "$(bar text)" = "$1" ]; }
bar_hidden() {
  local status=0
  bar text >/dev/null 2>&1 || status=$?
  ((status == 3))
}
wait_bar_says() {
  wait_until 60 "the bar to say \"$1\" (it says \"$(bar text 2>/dev/null || true)\")" bar_says "$1"
}
bar_begins() { [[ "$(bar text)" == "$1"* ]]; }

shot() { import -window "$window" "$1"; }
same_image() { [ "$(compare -metric AE "$1" "$2" null: 2>&1 || true)" = 0 ]; }
looks_as_before() { shot "$WORK/now.png" && same_image "$WORK/before.png" "$WORK/now.png"; }
# The page's drawing settles (the focus ring of the button just reached) before it is kept.
settled() {
  shot "$WORK/before.png" && sleep 0.3 && shot "$WORK/again.png" &&
    same_image "$WORK/before.png" "$WORK/again.png"
}
bar_drawn() {
  shot "$WORK/now.png" &&
    convert "$WORK/now.png" -crop 1180x80+0+740 +repage "$WORK/bottom-now.png" &&
    convert "$WORK/before.png" -crop 1180x80+0+740 +repage "$WORK/bottom-before.png" &&
    ! same_image "$WORK/bottom-before.png" "$WORK/bottom-now.png"
}

# The page is drawn and the keyboard is on "Sačuvaj model", the pointer resting where the bar
# will show, so the bar stays while the test reads it; the page shows nothing under it there.
start_on_save_button() {
  start_program "$program"
  window=$(wait_window Tervalo)
  wait_until 60 "the page to be drawn" workbench_drawn "$window"
  xdotool windowfocus --sync "$window"
  xdotool mousemove --window "$window" 300 800
  # Tab passes the six step buttons, the goal field and the two name fields with their add
  # buttons; the next stop is "Sačuvaj model".
  xdotool key --delay 80 Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab Tab
}

# The desktop's handler for folders, as a file manager would be: it notes what it was asked.
folder_handler() {
  mkdir -p "$HOME/.local/share/applications"
  printf '%s\n' '[Desktop Entry]' 'Type=Application' 'Name=Folder probe' \
    "Exec=/bin/sh -c 'printf %%s \"\$1\" >\"$HOME/opened\"' sh %f" 'MimeType=inode/directory;' \
    >"$HOME/.local/share/applications/folder-probe.desktop"
  printf '[Default Applications]\ninode/directory=folder-probe.desktop\n' >"$HOME/.config/mimeapps.list"
}

saved() {
  local downloads="$WORK/home1/Preuzimanja"
  home_with_bridge "$downloads"
  folder_handler

  start_on_save_button
  wait_until 30 "the page to settle" settled
  bar_hidden || fail "a bar shows before anything was saved"

  xdotool key Return
  wait_download "$downloads/mcda-edge-scales.json"
  wait_bar_says "Saved “mcda-edge-scales.json” in $downloads"
  wait_until 30 "the bar on screen" bar_drawn

  bar press "Open folder" || fail "the bar offers no \"Open folder\""
  wait_until 30 "the folder handler" test -s "$HOME/opened"
  [ "$(cat "$HOME/opened")" = "$downloads" ] || fail "the handler got $(cat "$HOME/opened")"

  # The keyboard stayed with the page: Return saves again, under the next free name.
  xdotool key Return
  wait_download "$downloads/mcda-edge-scales (1).json"
  wait_bar_says "Saved “mcda-edge-scales (1).json” in $downloads"
  bar press Close || fail "the bar has no close button"
  wait_until 30 "the bar to close" bar_hidden
  wait_until 30 "the page alone again after Close" looks_as_before

  # Left alone, the pointer away on the header, the bar goes by itself.
  xdotool key Return
  wait_download "$downloads/mcda-edge-scales (2).json"
  wait_bar_says "Saved “mcda-edge-scales (2).json” in $downloads"
  xdotool mousemove --window "$window" 900 30
  wait_until 60 "the bar to close by itself" bar_hidden
  xdotool mousemove --window "$window" 300 800
  wait_until 30 "the page alone again" looks_as_before
}

# A download folder below a plain file cannot be made.
failed() {
  home_with_bridge "$WORK/home1/plain-file/Preuzimanja"
  touch "$HOME/plain-file"
  start_on_save_button
  xdotool key Return
  wait_bar_says "Could not save “mcda-edge-scales.json” in $HOME/plain-file/Preuzimanja: Not a directory"
}

# The pointer resting on the bar, on its text or on a button, keeps it well past its own time; once
# the pointer leaves, the bar goes.
held() {
  local downloads="$WORK/home1/Preuzimanja" point
  home_with_bridge "$downloads"
  start_on_save_button
  xdotool mousemove --window "$window" 900 30
  xdotool key Return
  wait_bar_says "Saved “mcda-edge-scales.json” in $downloads"
  point=$(bar where "$part") || fail "the bar has no \"$part\" to rest the pointer on"
  # shellcheck disable=SC2086 # "x y"
  xdotool mousemove $point
  sleep 12
  bar_says "Saved “mcda-edge-scales.json” in $downloads" ||
    fail "the bar went while the pointer rested on its $part"
  xdotool mousemove --window "$window" 900 30
  wait_until 30 "the bar to close once the pointer left" bar_hidden
}

# The download folder was made under a Latin-1 locale: its name holds the byte 0xE9, which is not
# UTF-8. The model lands where the bar says: that folder (shown with its name repaired), or the
# home folder where the web view cannot write into it; "Open folder" opens the real folder.
odd_folder() {
  local odd="$WORK/home1/Preuzimanja-"$'\xe9' said shown file
  home_with_bridge "$odd"
  mkdir -p "$odd"
  folder_handler
  start_on_save_button
  xdotool key Return
  wait_until 60 "the bar to say where the model went (it says \"$(bar text 2>/dev/null || true)\")" \
    bar_begins "Saved “mcda-edge-scales.json” in "
  said=$(bar text)
  shown=${said#Saved “mcda-edge-scales.json” in }
  case $shown in
    "$HOME") file="$HOME/mcda-edge-scales.json" ;;
    "$HOME/Preuzimanja-"$'\xef\xbf\xbd') file="$odd/mcda-edge-scales.json" ;;
    *) fail "the bar says \"$said\"" ;;
  esac
  wait_download "$file"
  [ "$(cat "$file")" = "$empty_model" ] || fail "saved text differs: $(cat "$file")"
  [ "$(find "$HOME" -name 'mcda-edge-scales*' | wc -l)" = 1 ] ||
    fail "more than one model saved: $(find "$HOME" -name 'mcda-edge-scales*')"
  bar press "Open folder" || fail "the bar offers no \"Open folder\""
  wait_until 30 "the folder handler" test -s "$HOME/opened"
  [ "$(cat "$HOME/opened")" = "$(dirname "$file")" ] || fail "the handler got $(cat "$HOME/opened")"
}

start_display
start_window_manager
case $mode in
  saved) saved ;;
  failed) failed ;;
  held) held ;;
  odd_folder) odd_folder ;;
  *) fail "unknown mode $mode" ;;
esac
exit 0
