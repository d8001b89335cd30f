#!/usr/bin/env bash
# The mouse pointer of torvane-keys in tmux (mouse on) at 80x25: drawn over the cell the
# terminal reports, inverted, following the mouse; motion reports asked for only while it
# is shown; --no-pointer leaves the terminal alone.
# usage: pointer_e2e.sh BUILD_DIR
BIN="$1/torvane-keys"
source "$(dirname "$0")/lib.sh"

bg() { cell_colours "$1" "$2" | cut -d' ' -f2; }
# move COL ROW: an SGR motion report without a button, as a terminal sends it.
move() {
  local report=$'\e'"[<35;$1;$2M" hex=()
  for ((i = 0; i < ${#report}; i++)); do hex+=("$(printf '%02x' "'${report:i:1}")"); done
  hexkeys "${hex[@]}"
  sleep 0.3
}

start_pane "$BIN"
wait_for "Press keys or click the mouse"
check "motion reports asked for while the pointer is shown" test "$(pane '#{mouse_all_flag}')" = 1
check "no pointer before the mouse is reported" test "$(bg 12 40)" = 40
move 10 7
check "pointer drawn at row 7, column 10, inverted" test "$(bg 7 10)" = 47
move 11 7
check "the cell the pointer left shows again" test "$(bg 7 10)" = 40
check "the pointer follows to column 11" test "$(bg 7 11)" = 47
move 70 20
check "the pointer follows across the screen" test "$(bg 20 70)" = 47
check "only one cell holds the pointer" test "$(bg 7 11)" = 40
check "the text under the pointer stays" wait_for "torvane-keys: what a toolkit program reads" 1
keys Escape
sleep 0.2
keys Escape
check "Escape twice ends it" wait_dead
check "terminal restored, motion reports off" terminal_restored

start_pane "$BIN" --no-pointer
wait_for "Press keys or click the mouse"
check "--no-pointer: no motion reports asked for" test "$(pane '#{mouse_all_flag}')" = 0
check "--no-pointer: clicks still reported" test "$(pane '#{mouse_button_flag}')" = 1
move 10 7
check "--no-pointer: no cell inverted" test "$(bg 7 10)" = 40
keys Escape
sleep 0.2
keys Escape
check "--no-pointer: Escape twice ends it" wait_dead

finish
