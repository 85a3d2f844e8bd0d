#!/usr/bin/env bash
# The program's own output told from its runtime's: what the runtime's processes write is left
# out, everything the program writes stays, even next to or between the runtime's messages.
source "$(dirname "$0")/lib.sh"

web_critical="\n(WebKitWebProcess:2): GLib-GObject-CRITICAL **: 04:08:03.932: g_object_ref: assertion 'G_IS_OBJECT (object)' failed\n"
web_warning="\n** (WebKitWebProcess:2): WARNING **: 04:09:53.664: Failed to connect to atspi registry: The connection is closed\n\n"
network_message="(WebKitNetworkProcess:17): GLib-GIO-Message: 04:09:53.700: Using the memory backend\n"
sandbox="bwrap: Can't get type of source /tmp/home/.cache/webkitgtk/bus-proxy-200H03: No such file or directory\n"
own_warning="\n(tervalo:1234): Gtk-WARNING **: 04:09:53.664: a warning of its own\n"
own_message="(tervalo:1234): Gtk-Message: 04:09:53.664: a message of its own\n"
report="thread 'main' failed at host/src/start.cpp:1:2:\nboom\n"

# name | standard output | standard error | what own_output must give, to the last newline
# (all as printf %b)
cases=(
  "the runtime's critical" "" "$web_critical" ""
  "the runtime's warning and its trailing blank line" "" "$web_warning" ""
  "the runtime's messages after one another" "" "$web_critical$web_warning$web_critical$network_message" ""
  "the sandbox launcher" "" "$sandbox" ""
  "the program's GLib warning" "" "$own_warning" "$own_warning"
  "the program's GLib message" "$own_message" "" "$own_message"
  "the program's text without a name" "" "$report" "$report"
  "the program's line between the runtime's" "" "${web_warning}mine\n$web_critical" 'mine\n'
  # The blank line between them could be either's: the warning stays all the same.
  "the program's warning after the runtime's" "" "$web_critical$own_warning" "${own_warning#\\n}"
  "the program's line holding a runtime name" "" 'seen (WebKitWebProcess:2): x\n' 'seen (WebKitWebProcess:2): x\n'
  "the program's unfinished line the runtime's message runs into" "" "partial$sandbox" "partial$sandbox"
  "the program's blank line away from the runtime's" "" 'a\n\nb\n' 'a\n\nb\n'
  "the program's lone blank line" "" '\n' '\n'
  "the program's last line without its newline" "" 'last' 'last\n'
  "standard output beside the runtime's standard error" 'hello\n' "$web_critical" 'hello\n'
  "a blank line opening standard error after the runtime's output" "$network_message" '\n' '\n'
)

for ((i = 0; i < ${#cases[@]}; i += 4)); do
  printf '%b' "${cases[i + 1]}" >"$WORK/stdout"
  printf '%b' "${cases[i + 2]}" >"$WORK/stderr"
  # The dot keeps the trailing newlines the command substitution would take away.
  got=$(own_output && echo .)
  want=$(printf '%b.' "${cases[i + 3]}")
  [ "$got" = "$want" ] || fail "${cases[i]}: got [$got], expected [$want]"
  wrote=no expected=no
  wrote_own_output && wrote=yes
  [ -n "${cases[i + 3]}" ] && expected=yes
  [ "$wrote" = "$expected" ] || fail "${cases[i]}: the program wrote output: $wrote, expected $expected"
done
exit 0
