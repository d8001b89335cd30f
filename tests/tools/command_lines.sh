#!/usr/bin/env bash
# The programs' command lines, one case per line: the exit status, what standard output and
# standard error begin with ("" for nothing at all), then the program and its arguments.
# Run without a terminal: a program that would start its screen fails to open it.
# usage: command_lines.sh BUILD_DIR VERSION
set -u
BUILD="$1"
VERSION="$2"
failures=0

expect() {
  local status="$1" out="$2" err="$3" program="$4"
  shift 4
  local got_out got_err got_status
  got_out=$(cd "$WORK" && "$BUILD/$program" "$@" 2>"$WORK/stderr" </dev/null)
  got_status=$?
  got_err=$(cat "$WORK/stderr")
  local args
  args=$(printf ' %q' "$@")
  if [ "$got_status" != "$status" ]; then
    echo "FAIL $program$args: status $got_status, expected $status"
    failures=$((failures + 1))
  fi
  check_start "$program$args: stdout" "$got_out" "$out"
  check_start "$program$args: stderr" "$got_err" "$err"
}

# check_start WHAT TEXT PREFIX: TEXT begins with PREFIX; an empty PREFIX means no text.
check_start() {
  if [ -z "$3" ]; then
    [ -z "$2" ] && return
    echo "FAIL $1: expected nothing, got: $(printf '%q' "$2")"
  else
    [ "${2:0:${#3}}" = "$3" ] && return
    echo "FAIL $1: expected to begin with: $3"
    echo "     got: $(printf '%q' "$2")"
  fi
  failures=$((failures + 1))
}

# full STATUS ERR PROGRAM ARGS...: standard output is /dev/full.
full() {
  local status="$1" err="$2" program="$3"
  shift 3
  "$BUILD/$program" "$@" >/dev/full 2>"$WORK/stderr"
  local got=$?
  if [ "$got" != "$status" ]; then
    echo "FAIL $program $* >/dev/full: status $got, expected $status"
    failures=$((failures + 1))
  fi
  check_start "$program $* >/dev/full: stderr" "$(cat "$WORK/stderr")" "$err"
}

WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
ESC=$'\e'

#      status  stdout                      stderr                                        program          arguments
expect 0       "usage: torvane "           ""                                            torvane          --help
expect 0       "usage: torvane "           ""                                            torvane          -h
expect 0       "usage: torvane "           ""                                            torvane          --help --version
expect 0       "usage: torvane "           ""                                            torvane          --version --help
expect 0       "usage: torvane "           ""                                            torvane          --help extra
expect 0       "usage: torvane "           ""                                            torvane          extra --help
expect 0       "torvane $VERSION"          ""                                            torvane          --version
expect 0       "torvane $VERSION"          ""                                            torvane          --version extra
expect 2       ""                          "torvane: unknown argument 'extra' (try --help)" torvane       extra
expect 2       ""                          "torvane: unknown argument '-x'"              torvane          -x --y
expect 2       ""                          "torvane: unknown argument '\\x1b[2J\\x1b]0;t\\x07'" torvane   "$ESC[2J$ESC]0;t"$'\a'
expect 1       ""                          "torvane: "                                   torvane
expect 0       "usage: torvane-keys "      ""                                            torvane-keys     --help
expect 0       "torvane-keys $VERSION"     ""                                            torvane-keys     --version
expect 2       ""                          "torvane-keys: unknown argument 'x'"          torvane-keys     x
expect 1       ""                          "torvane-keys: "                              torvane-keys
expect 0       "usage: torvane-gallery "   ""                                            torvane-gallery  --help
expect 0       "torvane-gallery $VERSION"  ""                                            torvane-gallery  --version
expect 2       ""                          "torvane-gallery: unknown argument 'x'"       torvane-gallery  x
expect 2       ""                          "torvane-gallery: --export needs a directory" torvane-gallery  --export
expect 2       ""                          "torvane-gallery: unknown argument 'more'"    torvane-gallery  --export dir more
expect 1       ""                          "torvane-gallery: "                           torvane-gallery
expect 0       "usage: torvane-records "   ""                                            torvane-records  --help
expect 0       "usage: torvane-records "   ""                                            torvane-records  build --help
expect 0       "torvane-records $VERSION"  ""                                            torvane-records  --version
expect 2       ""                          "torvane-records: a command is needed"        torvane-records
expect 2       ""                          "torvane-records: unknown command '\\x1b[m'"  torvane-records  "$ESC[m" a b
expect 2       ""                          "torvane-records: build takes two arguments"  torvane-records  build a
expect 2       ""                          "torvane-records: dump takes buttons or fields, not 'x'" torvane-records dump x f
expect 1       ""                          "torvane-records: missing.txt: cannot be read" torvane-records build missing.txt out.dat

# The machine's environment variables are refused as their options are, before the screen
# opens, in every program; --help is still answered.
#                                  status stdout            stderr                                                   program          arguments
TORVANE_DRIVE_D=/nonexistent expect 2     ""                "torvane: no folder '/nonexistent' for drive D:"         torvane
expect                              2     ""                "torvane: no folder '/nonexistent' for drive D:"         torvane          --drive D:=/nonexistent
TORVANE_DRIVE_Q=/nonexistent expect 2     ""                "torvane-keys: no folder '/nonexistent' for drive Q:"    torvane-keys
TORVANE_FLOPPY_B=/nonexistent expect 2    ""                "torvane-gallery: no image file '/nonexistent' for drive B:" torvane-gallery
expect                              2     ""                "torvane-gallery: no image file '/nonexistent' for drive B:" torvane-gallery --floppy-b /nonexistent
TORVANE_DRIVE_D=/nonexistent expect 0     "usage: torvane " ""                                                       torvane          --help

#    status  stderr                                               program          arguments
full 1       "torvane: cannot write to standard output"           torvane          --help
full 1       "torvane: cannot write to standard output"           torvane          --version
full 1       "torvane-keys: cannot write to standard output"      torvane-keys     --help
full 1       "torvane-gallery: cannot write to standard output"   torvane-gallery  --version
full 1       "torvane-records: cannot write to standard output"   torvane-records  --help

if [ "$failures" -ne 0 ]; then
  echo "$failures failed"
  exit 1
fi
echo "all command lines behave"
