# Shared steps of the end-to-end tests: a private X display, a fresh home directory, the program
# started in the background and the X tools that look at its window.
set -euo pipefail

E2E_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
WORK=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-e2e.XXXXXX")
PROGRAM_PID=""
XVFB_PID=""
WM_PID=""
BUS_PID=""
HOMES=0

cleanup() {
  local pid
  for pid in "$PROGRAM_PID" "$WM_PID" "$BUS_PID" "$XVFB_PID"; do
    [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  done
  wait 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT
# A step that fails under set -e says where, instead of ending the test without a word.
trap 'echo "FAIL: line $LINENO: $BASH_COMMAND" >&2' ERR

fail() {
  echo "FAIL: $*" >&2
  for f in "$WORK"/stdout "$WORK"/stderr; do
    [ -s "$f" ] && { echo "--- $(basename "$f") of the program:" >&2; cat "$f" >&2; }
  done
  exit 1
}

# The test cannot run here at all (reported as skipped, not passed).
# Fails unless the jq query on the JSON file gives exactly the wanted compact text.
check_json() {
  local file=$1 query=$2 want=$3 got
  got=$(jq -c "$query" "$file")
  [ "$got" = "$want" ] || fail "$query is $got, expected $want"
}

skip() {
  echo "SKIP: $*" >&2
  exit 77
}

# An X server of its own; Xvfb picks a free display number and tells it through a pipe.
start_display() {
  Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp -noreset 3>"$WORK/display" \
    >"$WORK/xvfb.log" 2>&1 &
  XVFB_PID=$!
  wait_until 20 "the X server" grep -q '[0-9]' "$WORK/display"
  export DISPLAY=":$(tr -dc 0-9 <"$WORK/display")"
}

start_window_manager() {
  openbox --sm-disable >"$WORK/openbox.log" 2>&1 &
  WM_PID=$!
  wait_until 20 "the window manager" xprop -root _NET_SUPPORTING_WM_CHECK
}

# A home directory of its own, with nothing of the user's settings, and a session bus as a
# desktop session has (without one, the system's libraries start a bus of their own on demand).
new_home() {
  [ -n "$BUS_PID" ] && kill "$BUS_PID" 2>/dev/null
  export HOME="$WORK/home$((++HOMES))"
  mkdir -p "$HOME"
  unset XDG_CONFIG_HOME XDG_DATA_HOME XDG_CACHE_HOME XDG_STATE_HOME XDG_RUNTIME_DIR
  export NO_AT_BRIDGE=1
  # The new bus's child truncates the file only once it runs: the old address must not be read.
  rm -f "$WORK/bus"
  dbus-daemon --session --nofork --print-address=3 3>"$WORK/bus" >/dev/null 2>&1 &
  BUS_PID=$!
  wait_until 10 "the session bus" grep -q 'unix:' "$WORK/bus"
  export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$WORK/bus")
}

# wait_until <seconds> <what> <command...>
wait_until() {
  local seconds=$1 what=$2
  shift 2
  local deadline=$((SECONDS + seconds))
  until "$@" >/dev/null 2>&1; do
    ((SECONDS < deadline)) || fail "timed out waiting for $what"
    sleep 0.2
  done
}

# Every GLib message names its process, the g_message ones too, so that own_output can tell the
# program's from its runtime's.
start_program() {
  G_MESSAGES_PREFIXED=all "$@" >"$WORK/stdout" 2>"$WORK/stderr" &
  PROGRAM_PID=$!
}

# What the program wrote to its standard output and error itself. The runtime's helper processes
# inherit both and, on a busy machine, still write while they wind down after the program has
# gone: a web process whose accessibility bus went with the program, a sandbox that was being set
# up for one. Their messages carry their own names, "(WebKitWebProcess:2): " in GLib's prefix or
# "bwrap: ", and are left out with the blank line GLib writes before a warning and the one a
# message ending in a newline leaves after it. Anything else, text without a name included, is
# the program's.
own_output() {
  awk '
    function flush(i) {
      for (i = 1; i <= n; i++) if (keep[i]) print text[i]
      n = 0
    }
    FNR == 1 { flush(); after = 0 }
    { text[++n] = $0; keep[n] = 1 }
    /^(\*\* )?\(WebKit(Web|Network|GPU)Process:[0-9]+\): |^bwrap: / {
      keep[n] = 0
      if (n > 1 && text[n - 1] == "") keep[n - 1] = 0
      after = 1
      next
    }
    after && $0 == "" { keep[n] = 0 }
    { after = 0 }
    END { flush() }
  ' "$WORK/stdout" "$WORK/stderr"
}

# Succeeds when the program wrote anything of its own, if only a blank line.
wrote_own_output() { [ "$(own_output | wc -l)" != 0 ]; }

# Waits for the program to end and sets STATUS to its exit status.
wait_program() {
  local seconds=${1:-30} deadline
  deadline=$((SECONDS + seconds))
  while kill -0 "$PROGRAM_PID" 2>/dev/null; do
    ((SECONDS < deadline)) || fail "the program did not end"
    sleep 0.2
  done
  STATUS=0
  wait "$PROGRAM_PID" || STATUS=$?
  PROGRAM_PID=""
}

program_running() { kill -0 "$PROGRAM_PID" 2>/dev/null; }

# The first visible window with exactly this title. (Not "| head": with pipefail, head closing
# the pipe while xdotool still writes a second id would fail the whole lookup.)
window_id() {
  local ids
  ids=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null) || return 1
  echo "${ids%%$'\n'*}"
}

# The id is kept from the lookup that found the window: while a window manager frames a new
# window it unmaps it for a moment, so a second lookup can miss it.
wait_window() {
  local deadline=$((SECONDS + ${2:-30})) id
  until id=$(window_id "$1"); do
    ((SECONDS < deadline)) || fail "timed out waiting for a window titled \"$1\""
    sleep 0.2
  done
  echo "$id"
}

# "<width>x<height>" of a window's client area.
client_size() {
  xwininfo -id "$1" | awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w "x" h}'
}

# How many pixels of the image region lie within a few percent of the colour.
count_colour() {
  local image=$1 region=$2 colour=$3
  local total differing
  convert "$image" -crop "$region" +repage "$WORK/region.png"
  convert "$WORK/region.png" -fill "$colour" -colorize 100 "$WORK/solid.png"
  total=$(identify -format '%[fx:w*h]' "$WORK/region.png")
  differing=$(compare -metric AE -fuzz 6% "$WORK/region.png" "$WORK/solid.png" null: 2>&1 || true)
  echo $((total - ${differing%.*}))
}

# A file that has stopped growing: the runtime writes a download in steps.
wait_download() {
  local file=$1 seconds=${2:-30}
  wait_until "$seconds" "$(basename "$file")" test -s "$file"
  local size=-1
  while [ "$(stat -c %s "$file")" != "$size" ]; do
    size=$(stat -c %s "$file")
    sleep 0.3
  done
}

# The workbench page drawn in the window: the header's dark text on the white panel and the
# accent colour of the navigation's current step. The navigation is built by the page's script,
# so once it shows, the script has run.
workbench_drawn() {
  local window=$1 shot="$WORK/window.png"
  import -window "$window" "$shot" &&
    (($(count_colour "$shot" 1180x90+0+0 "#1F2430") > 300)) &&
    (($(count_colour "$shot" 1180x120+0+90 "#534AB7") > 800))
}

# The text of the page the program under test embeds.
page_has() { grep -qF -- "$2" "$1"; }

# A download folder of the home's own, as the desktop's user folders name it: sets downloads.
use_download_folder() {
  downloads="$HOME/Preuzimanja"
  mkdir -p "$HOME/.config"
  echo 'XDG_DOWNLOAD_DIR="$HOME/Preuzimanja"' >"$HOME/.config/user-dirs.dirs"
}

# The page's empty model as "Sačuvaj model" saves it.
empty_model=$(printf '{\n  "version": 1,\n  "method": "edge-scale-mcda",\n  "goal": "",\n  "crits": [],\n  "alts": [],\n  "edges": {}\n}')
