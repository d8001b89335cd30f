#!/usr/bin/env bash
# The gallery's file screens in tmux: the tree of a mounted drive in the selection list,
# a file picked from it, the scan table, a number converted.
# usage: gallery_files_e2e.sh BUILD_DIR
BIN="$1/torvane-gallery"
source "$(dirname "$0")/lib.sh"

DRIVE="$E2E_DIR/drive"
mkdir -p "$DRIVE/DOS" "$DRIVE/Spiele/Saves"
printf '0123456789' >"$DRIVE/a.txt"
printf 'hello' >"$DRIVE/README"
has() { grep -qF -- "$2" <<<"$1"; }

start_pane "TORVANE_DRIVE_D='$DRIVE' '$BIN'"
wait_for "Directory tree"

# --- the tree of D: in the selection list, then back
keys F
wait_for "Laufwerk:"
keys BSpace d Enter
wait_for "└───SAVES"
check "tree shows the drive line" has "$(screen)" "│ │ D:"
check "tree shows depth 1" has "$(screen)" "├───DOS"
check "tree shows depth 2 below its parent" has "$(screen)" "│ │     └───SAVES"
check "no work file is left on the drive" test ! -e "$DRIVE/liste.lst" -a ! -e "$DRIVE/version.lst"
keys a
wait_for "Laufwerk:"
keys Escape
wait_for "Pick a file"

# --- a file picked with the mouse
keys G
wait_for "Verzeichnis:"
keys -l 'D:\'
keys Enter
wait_for "README"
check "pick list shows name and extension" has "$(screen)" "│ │ A        TXT"
# Click the first entry, README (row 5, column 40), then Enter: SGR mouse reports, 1-based.
hexkeys 1b 5b 3c 30 3b 34 30 3b 35 4d
hexkeys 1b 5b 3c 30 3b 34 30 3b 35 6d
sleep 0.4
keys Enter
wait_for "pickFile:"
check "the picked file comes back as name and dot" has "$(screen)" 'pickFile: "README."'
keys Enter
keys Escape
wait_for "Directory scan"

# --- the scan table
keys H
wait_for "Muster:"
keys -l 'D:\*.*'
keys Enter
wait_for "Einträge"
check "scan lists the file with its size and archive flag" has "$(screen)" "A.TXT         10            1  0  0  0"
keys Escape
wait_for "Number conversion"

# --- number conversion
keys I
wait_for "Zahl:"
keys Enter
wait_for "hexadezimal"
check "hexadecimal in two groups" has "$(screen)" "hexadezimal: 0012-3456"
check "binary bytes with their blanks" has "$(screen)" 'binär:       "00010010 00110100 01010110 "'
keys Escape
keys Escape
wait_dead
check "the gallery ends with status 0" test "$(exit_status)" = 0
check "the terminal is given back" terminal_restored
finish
