# Shots of the upper part of the workbench page, for the key tests: the header, the steps and
# the goal field (not the bottom edge, where a download may show something of its own for a
# while). Sourced after lib.sh; the window is $window.

page_shot() {
  import -window "$window" "$WORK/shot.png" &&
    convert "$WORK/shot.png" -crop 1180x500+0+0 +repage "$1"
}
# How many pixels of the page now differ from the shot in the file.
differing() {
  page_shot "$WORK/now.png" && compare -metric AE -fuzz 10% "$1" "$WORK/now.png" null: 2>&1 || true
}
# Alike but for a few edge pixels, which the runtime does not always draw the same twice.
same_as() { (($(differing "$1") < 40)); }
# Two shots in a row alike: nothing is still being drawn.
settled_shot() {
  page_shot "$1" && sleep 0.5 && same_as "$1"
}
# The pointer rests on the header, which has no hover look.
pointer_away() { xdotool mousemove --window "$window" 1100 40; }
