#!/usr/bin/env bash
# The platform's floors: each room includes only rooms of its own floor or the floors
# below it, and nothing under torvane/ includes the tools. Prints every include that does
# not keep to this.
# usage: floors.sh SOURCE_DIR
set -euo pipefail
cd "$1"
floor() {
  case "$1" in
    machine | text) echo 0 ;;
    devices) echo 1 ;;
    bios) echo 2 ;;
    dos) echo 3 ;;
    display | ansi) echo 4 ;;
    terminal | headless | browser) echo 5 ;;
    *) echo 99 ;;
  esac
}
bad=0
while IFS= read -r line; do
  file="${line%%:*}"
  room="${file#torvane/platform/}"
  room="${room%%/*}"
  target="$(sed -n 's|.*#include "torvane/platform/\([a-z]*\)/.*|\1|p' <<<"$line")"
  [ -n "$target" ] || continue
  if [ "$(floor "$target")" -gt "$(floor "$room")" ]; then
    echo "floor broken: $line"
    bad=1
  fi
done < <(grep -rn '#include "torvane/platform/' torvane/platform --include='*.hpp' --include='*.cpp')
if grep -rn '#include "tools/' torvane; then
  echo "torvane/ includes the tools"
  bad=1
fi
[ "$bad" -eq 0 ] && echo "every include keeps to its floor"
exit "$bad"
