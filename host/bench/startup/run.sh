#!/usr/bin/env bash
# Runs the start-up benchmark as the program is used: under an X server with a window manager and
# a session bus, every program with the same home, then prints the stripped size of the program.
build=$1 page=$2 runs=${3:-11}
source "$(dirname "$0")/../../tests/e2e/lib.sh"
start_display
start_window_manager
new_home
status=0
"$build/bench/startup/startup_bench" "$runs" "$page" "$build/src/tervalo" \
  "$build/bench/startup/bare_web_view" || status=$?
strip -o "$WORK/tervalo.stripped" "$build/src/tervalo"
echo "program file: $(stat -c %s "$build/src/tervalo") bytes, stripped $(stat -c %s "$WORK/tervalo.stripped") bytes"
exit $status
