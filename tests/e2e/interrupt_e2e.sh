#!/usr/bin/env bash
# Ctrl+C while an interpreter command works, in tmux: the gallery lists the tree of a drive
# of 40,000 directories; the count shows beside the banner after half a second, Ctrl+C
# stops the listing and the gallery goes on, and nothing is left on the drive. Twice in a
# row, on two such drives: a second Ctrl+C is no more fatal than the first.
# usage: interrupt_e2e.sh BUILD_DIR
BIN="$1/torvane-gallery"
source "$(dirname "$0")/lib.sh"

for d in d e; do
  mkdir -p "$E2E_DIR/$d"
  (cd "$E2E_DIR/$d" && mkdir -p d{1..200}/e{1..200})
done
has() { grep -qF -- "$2" <<<"$1"; }

start_pane "TORVANE_DRIVE_D='$E2E_DIR/d' TORVANE_DRIVE_E='$E2E_DIR/e' '$BIN'"
wait_for "Directory tree"
keys F
wait_for "Laufwerk:"
for drive in d e; do
  round=$drive
  keys BSpace $drive Enter
  wait_for "Verzeichnisse" 10
  check "round $round: the banner stays while the count shows" has "$(screen)" "Lese Verzeichnisstruktur..."
  keys C-c
  wait_for "listDirectoryTree returned 999" 5
  check "round $round: the listing says it was stopped" has "$(screen)" "returned 999"
  check "round $round: no work file is left on the drive" \
    test -z "$(find "$E2E_DIR/$drive" -maxdepth 1 -type f)"
  keys Enter
  wait_for "Laufwerk:"
done
keys Escape
wait_for "Pick a file"
keys Escape
wait_dead
check "the gallery ends by itself, with status 0" test "$(exit_status)" = 0
check "the terminal is given back" terminal_restored
finish
