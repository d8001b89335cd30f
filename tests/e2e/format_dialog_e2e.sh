#!/usr/bin/env bash
# The format dialog of the gallery in tmux, formatting an empty image in drive A: as a
# 720 KB system disk with a label, checked afterwards with fsck.fat and mtools; then the
# gallery's dir of the new disk.
# usage: format_dialog_e2e.sh BUILD_DIR
BIN="$1/torvane-gallery"
source "$(dirname "$0")/lib.sh"
export PATH="$PATH:/usr/sbin:/sbin" MTOOLS_SKIP_CHECK=1

IMAGE="$E2E_DIR/disk.img"
: >"$IMAGE"  # empty: an unformatted disk
has() { grep -qF -- "$2" <<<"$1"; }
row() { screen | sed -n "$1p"; }
# click COLUMN ROW: press and release of the left button as SGR mouse reports (1-based).
click() {
  hexkeys $(printf '\033[<0;%d;%dM' "$1" "$2" | od -An -tx1)
  hexkeys $(printf '\033[<0;%d;%dm' "$1" "$2" | od -An -tx1)
}

start_pane "'$BIN' --floppy-a '$IMAGE'"
wait_for "Format dialog"
keys L
wait_for "Systemdateien übertragen"
check "the dialog starts with drive A: and 1,44 MB" has "$(screen)" "(♦) A:       ( ) B:"

# --- 720 KB and the system files, then Starten
click 30 9
wait_for "(♦) 720 KB"
click 20 11
wait_for "[X] Systemdateien übertragen"
click 15 14
wait_for "und anschließend die EINGABETASTE drücken..."
# The command started on row 25 below the banner on rows 3 to 5; the line end of its first
# line scrolled the screen by one, so that while it asks the banner stands on rows 2 to 4
# and its two lines on rows 24 and 25.
check "the command's first line on row 24" has "$(row 24)" "Neue Diskette in Laufwerk A: einlegen"
check "its second line on row 25" has "$(row 25)" "und anschließend die EINGABETASTE drücken..."
check "banner top on row 2, scrolled up from 3" has "$(row 2)" "╔═════════════════════════════╗"
check "banner text on row 3" has "$(row 3)" "║ Abbruch mit CTRL-C / STRG-C ║"
check "banner bottom on row 4" has "$(row 4)" "╚═════════════════════════════╝"
check "nothing above the banner" test -z "$(row 1 | tr -d ' ')"
check "rows 5 to 23 are empty" test -z "$(screen | sed -n 5,23p | tr -d ' \n')"
check "the banner is bright red" test "$(cell_colours 3 28 | cut -d' ' -f1)" = 91

keys Enter
wait_for "Datenträgerbezeichnung"
keys -l "E2E Disk"
keys Enter
wait_for "Eine weitere Diskette formatieren (J/N)?"
check "720 KB were formatted" has "$(screen)" "Formatieren 720 KB"
check "the system went onto the disk" has "$(screen)" "System übertragen."
check "the free bytes are reported" has "$(screen)" "728.064 Byte auf dem Datenträger verfügbar"
keys n

# --- a new cycle from the start state; leave it with Escape and Ja
wait_for "( ) 720 KB"
check "the new cycle starts from 1,44 MB" has "$(screen)" "(♦) 1,44 MB"
check "the new cycle has no system files" has "$(screen)" "[ ] Systemdateien übertragen"
keys Escape
wait_for "Wirklich beenden?"
keys j
wait_for "dir of the new disk"
check "the gallery's dir shows the label" has "$(screen)" "Datenträger in Laufwerk A ist E2E DISK"
check "the system files are hidden from dir" has "$(screen)" "Datei nicht gefunden"

# --- the image, read by the field's own tools
check "the image holds 720 KB" test "$(stat -c %s "$IMAGE")" = 737280
fsck_status=0
fsck_out="$(fsck.fat -n "$IMAGE" 2>&1)" || fsck_status=$?
check "fsck.fat finds nothing to mend" test "$fsck_status" = 0
mdir_out="$(mdir -a -i "$IMAGE" ::/ 2>&1)" || true
check "mdir reads the label" has "$mdir_out" "Volume in drive : is E2E DISK"
check "mdir lists TVBIOS.SYS" grep -qE '^TVBIOS +SYS' <<<"$mdir_out"
check "mdir lists TVDOS.SYS" grep -qE '^TVDOS +SYS' <<<"$mdir_out"
check "mdir reports the free bytes" has "$mdir_out" "728 064 bytes free"
[ "$FAILURES" -eq 0 ] || { echo "$fsck_out"; echo "$mdir_out"; }

keys Escape
wait_for "Esc Quit"
keys Escape
wait_dead
check "the gallery ends with status 0" test "$(exit_status)" = 0
check "the terminal is given back" terminal_restored
finish
