#!/usr/bin/env bash
# The gallery's desktops in a pane of 80x25: the 43-line ones cannot be shown there, the
# terminal says so, and Escape still leads back to the menu; in a pane made taller they
# show.
# usage: gallery_desktops_e2e.sh BUILD_DIR
BIN="$1/torvane-gallery"
source "$(dirname "$0")/lib.sh"
has() { grep -qF -- "$2" <<<"$1"; }

start_pane "'$BIN'"
wait_for "Desktops, 25 and 43 lines"
keys 6
wait_for "paintDesktop(1)"
keys Space
wait_for "paintDesktop(2)"
keys Space
wait_for "terminal too small: need 80x43, have 80x25"
check "the notice says how to get out" has "$(screen)" "make it larger, or press Esc"
# Keys other than Escape go nowhere while the screen cannot be seen: this Space would
# bring the fourth desktop.
keys Space
sleep 0.3
keys Escape
wait_for "Torvane toolkit gallery"
check "Escape led back to the menu" has "$(screen)" "Esc Quit"
check "the menu has 25 lines again" test "$(screen | grep -c .)" -ge 24

# Again, and this time the pane grows to 43 lines: the third desktop shows, and the fourth
# after a Space.
keys 6
wait_for "paintDesktop(1)"
keys Space
wait_for "paintDesktop(2)"
keys Space
wait_for "need 80x43"
tm resize-window -t e2e -x 80 -y 43
wait_for "paintDesktop(3): 43 lines, blue"
check "the last row is 43" has "$(screen | sed -n 43p)" "Space or Enter: next desktop"
keys Space
wait_for "paintDesktop(4): 43 lines, black"
keys Escape
wait_for "Torvane toolkit gallery"
keys Escape
wait_dead
check "the gallery ends with status 0" test "$(exit_status)" = 0
check "the terminal is given back" terminal_restored
finish
