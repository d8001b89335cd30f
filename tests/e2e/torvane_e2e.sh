#!/usr/bin/env bash
# The real torvane binary in tmux at 80x25, on throwaway files.
# usage: torvane_e2e.sh BUILD_DIR SOURCE_DIR
BIN="$1/torvane"
SAMPLE="$2/examples/saves/sample.sav"
source "$(dirname "$0")/lib.sh"

changed_bytes() { cmp -l "$1" "$2" | awk '{printf "%s:%s ", $1, $3}'; }

# choose_and_patch CHOICE PATH: from the main menu, choose and type the path.
choose_and_patch() {
  wait_for "Select:"
  keys "$1" Enter
  wait_for "Enter full path"
  keys -l "$2"
  keys Enter
}

# --- menu layout and colours
start_pane "$BIN"
wait_for "9 - Quit"
row() { screen | sed -n "${1}p"; }
check "title at row 1, column 25" test "$(row 1 | cut -c25-31)" = "Torvane"
check "menu entries at column 30" test "$(row 10 | cut -c30-56)" = "3 - Maximize Missiles/Bombs"
colours() { screen_colours | sed -n "${1}p"; }
has() { grep -qF -- "$2" <<<"$1"; }
check "title bar magenta" test "$(cell_colours 1 1 | cut -d' ' -f2)" = 45
check "title yellow on magenta" test "$(cell_colours 1 25)" = "93 45"
check "credit line bright white on magenta" test "$(cell_colours 25 13)" = "97 45"
check "menu light grey on black" test "$(cell_colours 8 30)" = "37 40"
check "choice field yellow on red" test "$(cell_colours 15 38)" = "93 41"
check "choice field at row 15, column 38" test "$(pane '#{cursor_y},#{cursor_x}')" = "14,37"

# --- choice 3 and choice 2 change exactly their bytes
cp "$SAMPLE" "$E2E_DIR/stocks.sav"
choose_and_patch 3 "  $E2E_DIR/stocks.sav  "
wait_for "Order will be delivered before next mission."
check "confirmation on row 10, yellow on red" test "$(cell_colours 10 1)" = "93 41"
check "row 12 asks for a key" has "$(colours 12)" "Press space to continue."
keys Space
wait_for "Select:"
check "choice 3 writes 255 at 368..384 step 2" test "$(changed_bytes "$SAMPLE" "$E2E_DIR/stocks.sav")" = \
  "368:377 370:377 372:377 374:377 376:377 378:377 380:377 382:377 384:377 "

cp "$SAMPLE" "$E2E_DIR/money.sav"
choose_and_patch 2 "$E2E_DIR/money.sav"
wait_for "Order will be delivered before next mission."
keys x
wait_for "Select:"
check "choice 2 writes 255 at 394 and 395" test "$(changed_bytes "$SAMPLE" "$E2E_DIR/money.sav")" = "394:377 395:377 "
check "length kept" test "$(stat -c %s "$E2E_DIR/money.sav")" = 1024

# --- paths that cannot be patched: error line, back to the menu, nothing written
mkfifo "$E2E_DIR/fifo"
mkdir "$E2E_DIR/dir"
for bad in "$E2E_DIR/missing.sav" "$E2E_DIR/dir" "$E2E_DIR/fifo"; do
  choose_and_patch 3 "$bad"
  check "error line for $(basename "$bad")" wait_for "Error in path / file. Please verify."
  check "back to the menu after $(basename "$bad")" wait_for "9 - Quit" 6
done
check "missing file not created" test ! -e "$E2E_DIR/missing.sav"

# --- Escape in the path field offers it again, empty
wait_for "Select:"
keys 3 Enter
wait_for "Enter full path"
keys -l "abc"
keys Escape
sleep 0.3
check "Escape empties the path field" bash -c "! tmux -L $E2E_SOCKET capture-pane -p -t e2e | sed -n 7p | grep -q abc"
check "Escape stays on the patch screen" wait_for "Enter full path" 1
keys -l "$E2E_DIR/missing.sav"
keys Enter
wait_for "9 - Quit" 6

# --- a mouse click ends the choice field like Enter
wait_for "Select:"
keys 1
hexkeys 1b 5b 3c 30 3b 31 30 3b 35 4d 1b 5b 3c 30 3b 31 30 3b 35 6d
check "a click confirms the choice" wait_for "And now press any key to continue."
keys q
wait_for "Select:"

# --- 9 ends with status 0 and the terminal given back
keys 9 Enter
check "9 ends the program" wait_dead
check "exit status 0 after 9" test "$(exit_status)" = 0
check "terminal restored after 9" terminal_restored

# --- a read-only file, run as an unprivileged user: no confirmation, file unchanged
if command -v setpriv >/dev/null && [ "$(id -u)" = 0 ]; then
  cp "$SAMPLE" "$E2E_DIR/readonly.sav"
  chmod 444 "$E2E_DIR/readonly.sav"
  start_pane setpriv --reuid=65534 --regid=65534 --clear-groups "$BIN"
  choose_and_patch 3 "$E2E_DIR/readonly.sav"
  check "read-only file: error line" wait_for "Error in path / file. Please verify."
  check "read-only file: back to the menu" wait_for "9 - Quit" 6
  check "read-only file: no confirmation" bash -c "! tmux -L $E2E_SOCKET capture-pane -p -t e2e | grep -q 'Order will'"
  check "read-only file unchanged" cmp -s "$SAMPLE" "$E2E_DIR/readonly.sav"
fi

# --- SIGTERM gives the terminal back
start_pane "$BIN"
wait_for "Select:"
kill -TERM "$(program_pid)"
check "SIGTERM ends the program" wait_dead
check "exit status 143 after SIGTERM" test "$(exit_status)" = 143
check "terminal restored after SIGTERM" terminal_restored

finish
