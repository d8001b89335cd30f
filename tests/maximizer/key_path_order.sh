#!/usr/bin/env bash
# The program's key path lies together: every function the order file names is in the
# program (a name that is gone is reported: tools/key-path-order makes the file anew), and
# they sit side by side, in a span of little more than their sizes.
#   key_path_order.sh PROGRAM ORDER_FILE
set -euo pipefail
program=$1
order=$2
# GCC's clones (name.isra.0, ...) come and go with the optimisation: not asked for.
missing=$(comm -23 <(grep -v '\.' "$order" | sort -u) \
                   <(nm --defined-only "$program" | awk '{ print $3 }' | sort -u))
if [ -n "$missing" ]; then
  echo "functions of $order that $program lacks (run tools/key-path-order):"
  echo "$missing"
  exit 1
fi
declare -A wanted
while read -r name; do wanted[$name]=1; done <"$order"
low=0 high=0 bytes=0
while read -r address size _ name; do
  [ -n "${wanted[$name]:-}" ] || continue
  a=$((16#$address)) s=$((16#$size))
  ((low == 0 || a < low)) && low=$a
  ((a + s > high)) && high=$((a + s))
  bytes=$((bytes + s))
done < <(nm -S --defined-only "$program" | awk 'NF == 4')
span=$((high - low))
echo "the key path: $bytes bytes of code in a span of $span"
if ((span > bytes + bytes / 10 + 4096)); then
  echo "its functions are spread out: the program was not linked in their order"
  exit 1
fi
