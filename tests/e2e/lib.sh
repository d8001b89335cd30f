# Helpers for driving a real binary in tmux: a private server, an 80x25 pane, keys in,
# screen (with colours) out. Sourced by the e2e scripts.
set -euo pipefail

E2E_RUN="torvane-e2e-$$"
E2E_PANES=0
E2E_SOCKET="$E2E_RUN-0"
E2E_DIR="$(mktemp -d /tmp/torvane-e2e.XXXXXX)"
chmod 755 "$E2E_DIR"
FAILURES=0
PASSES=0

tm() { tmux -L "$E2E_SOCKET" -f /dev/null "$@"; }

cleanup() {
  tm kill-server 2>/dev/null || true
  rm -rf "$E2E_DIR"
}
trap cleanup EXIT

# start_pane COMMAND...: a fresh 80x25 session running COMMAND under a shell that stays
# after it, prints "EXIT=<status>" and keeps the pane (and its terminal modes) to look at.
start_pane() {
  tm kill-server 2>/dev/null || true
  # A new server per pane: a server that is still going away cannot take the new session.
  E2E_PANES=$((E2E_PANES + 1))
  E2E_SOCKET="$E2E_RUN-$E2E_PANES"
  tm new-session -d -x 80 -y 25 -s e2e "sleep 0.3; $*; echo EXIT=\$?; exec sleep 600"
  tm set -s escape-time 0
  tm set -g mouse on
  tm set -g status off
}

screen() { tm capture-pane -p -t e2e; }
screen_colours() { tm capture-pane -p -e -t e2e; }
pane() { tm display -p -t e2e "$1"; }

# cell_colours ROW COL: the SGR codes of the foreground and background of one cell (1-based)
# as tmux holds it, "-" for the terminal's default, e.g. "93 41". Blanks that were erased
# carry no foreground of their own. The capture gives a code only where the colours
# change, also across line ends, so it is read from the top.
cell_colours() {
  tm capture-pane -p -e -t e2e | LC_ALL=C awk -v row="$1" -v col="$2" '
    BEGIN { fg = "-"; bg = "-" }
    function sgr(params,   n, p, i, v) {
      n = split(params, p, ";")
      if (n == 0) { fg = "-"; bg = "-" }
      for (i = 1; i <= n; i++) {
        v = p[i] + 0
        if (v == 0) { fg = "-"; bg = "-" }
        else if ((v >= 30 && v <= 37) || (v >= 90 && v <= 97)) fg = v
        else if ((v >= 40 && v <= 47) || (v >= 100 && v <= 107)) bg = v
        else if (v == 39) fg = "-"
        else if (v == 49) bg = "-"
      }
    }
    {
      line = $0; c = 0
      while (length(line) > 0) {
        if (substr(line, 1, 2) == "\033[") {
          match(line, /^\033\[[0-9;]*[A-Za-z]/)
          seq = substr(line, 3, RLENGTH - 3)
          if (substr(line, RLENGTH, 1) == "m") sgr(seq)
          line = substr(line, RLENGTH + 1)
          continue
        }
        ch = substr(line, 1, 1); line = substr(line, 2)
        if (ch >= "\200" && ch < "\300") continue  # UTF-8 continuation byte
        c++
        if (NR == row && c == col) { print fg " " bg; found = 1; exit }
      }
      if (NR == row) { print fg " " bg; found = 1; exit }  # past the end: as the line ends
    }'
}
keys() { tm send-keys -t e2e "$@"; }
hexkeys() { tm send-keys -t e2e -H "$@"; }

# wait_for TEXT [SECONDS]: until the screen shows TEXT.
wait_for() {
  local text="$1" limit="${2:-5}" i
  for ((i = 0; i < limit * 20; i++)); do
    if screen | grep -qF -- "$text"; then return 0; fi
    sleep 0.05
  done
  echo "--- screen while waiting for: $text"
  screen
  return 1
}

# wait_dead [SECONDS]: until the program has ended.
wait_dead() { wait_for "EXIT=" "${1:-5}"; }

# exit_status: the status the program ended with.
exit_status() { screen | sed -n 's/^EXIT=\([0-9]*\).*/\1/p' | tail -1; }

# program_pid: the process the pane's shell is running.
program_pid() { pgrep -P "$(pane '#{pane_pid}')" | head -1; }

check() {  # check NAME CONDITION...
  local name="$1"; shift
  if "$@"; then
    PASSES=$((PASSES + 1)); echo "ok   $name"
  else
    FAILURES=$((FAILURES + 1)); echo "FAIL $name"
  fi
}

# The terminal modes a program must leave off: alternate screen, mouse, hidden cursor,
# autowrap off.
terminal_restored() {
  [ "$(pane '#{alternate_on}')" = 0 ] && [ "$(pane '#{mouse_any_flag}')" = 0 ] &&
    [ "$(pane '#{mouse_sgr_flag}')" = 0 ] && [ "$(pane '#{cursor_flag}')" = 1 ] &&
    [ "$(pane '#{wrap_flag}')" = 1 ]
}

finish() {
  echo "$PASSES passed, $FAILURES failed"
  [ "$FAILURES" -eq 0 ]
}
