#!/usr/bin/env bash
# The desktop's light or dark preference reaches the window when it is made and whenever it
# changes, through the settings portal and, where there is none, the desktop interface setting,
# and reaches the web view's preferred colour scheme.
source "$(dirname "$0")/lib.sh"
source "$(dirname "$0")/theme_lib.sh"
program=$1 probe=$2 fake_portal=$3

start_display
start_window_manager

# Dark at start, from the one-value read: the window is dark as soon as it is there; then
# changes while it runs, both ways.
run_with_portal "$program" 1
dark_hint "$window" || fail "the window was not made dark: $(xprop -id "$window" _GTK_THEME_VARIANT)"
portal_says 2
wait_until 10 "the dark hint to go" light "$window"
portal_says 1
wait_until 10 "the dark hint to come back" dark_hint "$window"
end_run

# No preference is light; a later wish for dark still arrives.
run_with_portal "$program" 0
wait_until 60 "the page to be drawn" workbench_drawn "$window"
light "$window" || fail "no preference made the window dark"
portal_says 1
wait_until 10 "the dark hint" dark_hint "$window"
end_run

# A portal with only the older read call.
run_with_portal "$program" 1 --without-read-one
dark_hint "$window" || fail "the older read call's dark was not applied"
end_run

# The web view's preferred colour scheme follows too: the probe page turns from blue to green.
run_with_portal "$probe" 1
shows() {
  import -window "$window" "$WORK/probe.png" &&
    (($(count_colour "$WORK/probe.png" 200x200+490+310 "$1") > 30000))
}
wait_until 20 "the probe page's dark colour" shows "#0000c0"
portal_says 2
wait_until 10 "the probe page's light colour" shows "#00a000"
end_run

# No preference leaves GTK's own setting as the user made it: dark from GTK's settings file here,
# at start and again after a stated light preference has come and gone; the web view's
# preferred colour scheme goes with the window.
new_home
gtk_setting_dark
start_portal 0
start_program "$probe"
window=$(wait_window Tervalo)
wait_until 20 "the probe page's dark colour" shows "#0000c0"
dark_hint "$window" || fail "no preference overrode GTK's own dark setting"
portal_says 2
wait_until 10 "the light preference" light "$window"
wait_until 10 "the probe page's light colour" shows "#00a000"
portal_says 0
wait_until 10 "GTK's own dark setting to come back" dark_hint "$window"
wait_until 10 "the probe page's dark colour again" shows "#0000c0"
end_run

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
stop_program

# Without a portal too, the setting's default leaves GTK's own dark setting, and it comes back
# after a light preference. The setting is written before the start, as in the case above, so
# that its file is there to be watched.
new_home
gtk_setting_dark
gsettings set org.gnome.desktop.interface color-scheme default
start_program "$program"
window=$(wait_window Tervalo)
wait_until 60 "the page to be drawn" workbench_drawn "$window"
dark_hint "$window" || fail "the setting's default overrode GTK's own dark setting"
gsettings set org.gnome.desktop.interface color-scheme prefer-light
wait_until 10 "the setting's light" light "$window"
gsettings set org.gnome.desktop.interface color-scheme default
wait_until 10 "GTK's own dark setting to come back" dark_hint "$window"
program_running || fail "the program ended"
exit 0
