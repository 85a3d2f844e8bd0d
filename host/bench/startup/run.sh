#!/usr/bin/env bash
# Runs the start-up benchmark under an X server of its own, each program with a home of its own,
# and prints the stripped size of the program file.
set -euo pipefail
build=$1 page=$2 runs=${3:-11}
work=$(mktemp -d "${TMPDIR:-/tmp}/tervalo-bench.XXXXXX")
Xvfb -displayfd 3 -screen 0 1600x1200x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 100); do grep -q '[0-9]' "$work/display" 2>/dev/null && break; sleep 0.1; done
export DISPLAY=":$(tr -dc 0-9 <"$work/display")" NO_AT_BRIDGE=1
unset DBUS_SESSION_BUS_ADDRESS
export HOME="$work/home"
mkdir -p "$HOME"
"$build/bench/startup/startup_bench" "$runs" "$build/bench/startup/tervalo_startup" \
  "$build/bench/startup/bare_web_view" "$page"
strip -o "$work/tervalo.stripped" "$build/src/tervalo"
echo "program file: $(stat -c %s "$build/src/tervalo") bytes, stripped $(stat -c %s "$work/tervalo.stripped") bytes"
