#!/usr/bin/env bash
# Ctrl+C while an interpreter command works, in tmux: the gallery lists the tree of a drive
# of 200,000 directories; the count shows beside the banner after half a second, Ctrl+C
# stops the listing and the gallery goes on, and nothing is left on the drive. Twice in a
# row, on drives D: and E: (one host folder mounted twice): a second Ctrl+C is no more
# fatal than the first. The tree is that large so that the listing takes seconds even on
# an idle machine with the folder in memory; it is made in RAM where there is a tmpfs.
# usage: interrupt_e2e.sh BUILD_DIR
BIN="$1/torvane-gallery"
source "$(dirname "$0")/lib.sh"

TREE_DIR="$E2E_DIR/tree"
if [ -d /dev/shm ] && [ -w /dev/shm ]; then
  TREE_DIR="$(mktemp -d /dev/shm/torvane-e2e-tree.XXXXXX)"
  trap 'rm -rf "$TREE_DIR"; cleanup' EXIT
fi
mkdir -p "$TREE_DIR"
(cd "$TREE_DIR" && for i in $(seq 1 500); do echo "d$i/e"{1..400}; done | xargs mkdir -p)
has() { grep -qF -- "$2" <<<"$1"; }

start_pane "TORVANE_DRIVE_D='$TREE_DIR' TORVANE_DRIVE_E='$TREE_DIR' '$BIN'"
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
    test -z "$(find "$TREE_DIR" -maxdepth 1 -type f)"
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
