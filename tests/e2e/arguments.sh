#!/usr/bin/env bash
# An unknown argument is named in the error message with its control characters escaped,
# so that it cannot drive the terminal: arguments.sh BUILD_DIR
set -uo pipefail
status=0
for program in torvane torvane-keys torvane-gallery; do
  err="$("$1/$program" $'x\e[2J\e]0;owned\a\x9b' 2>&1 >/dev/null)"
  code=$?
  if [ "$code" != 2 ] || [[ "$err" == *$'\e'* ]] || [[ "$err" == *$'\a'* ]] ||
     [[ "${err,,}" != *'x\x1b[2j\x1b]0;owned\x07\x9b'* ]]; then
    echo "FAIL $program (exit $code): $(printf '%q' "$err")"
    status=1
  else
    echo "ok   $program"
  fi
done
exit $status
