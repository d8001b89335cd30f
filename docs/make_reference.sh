#!/usr/bin/env bash
# The toolkit's reference: Doxygen over the installed headers (docs/Doxyfile) into
# OUT/html, every warning a failure, then the checks Doxygen does not make: every installed
# header joins an operation group, and every group has its page with the screenshots
# docs/reference/groups.dox names. `make docs` runs it into build/docs, and so does the
# test docs.reference; without doxygen it says so and ends with 77 (the test: skipped).
# usage: make_reference.sh SOURCE_DIR OUT VERSION [DOXYGEN]
set -euo pipefail
source="$1" out="$2" version="$3" doxygen="${4:-doxygen}"
if ! command -v "$doxygen" >/dev/null; then
  echo "the reference needs doxygen (tools/install-deps installs it): not built"
  exit 77
fi
source=$(cd "$source" && pwd)
mkdir -p "$out"
out=$(cd "$out" && pwd)
rm -rf "$out/html"
log="$out/doxygen-warnings.log"
status=0
(cd "$source" && TORVANE_DOCS_OUT="$out" TORVANE_VERSION="$version" "$doxygen" docs/Doxyfile) \
  >"$out/doxygen.log" 2>"$log" || status=$?
failures=0
if [ "$status" != 0 ] || [ -s "$log" ]; then
  sed "s|$source/||" "$log"
  echo "FAIL doxygen reports the above (status $status)"
  failures=$((failures + 1))
fi

# The headers install() puts into the package, each in a group (\ingroup in its \file
# comment), so that no operation lacks its page.
cd "$source"
while read -r header; do
  grep -q '^/// \\ingroup [a-z_]*$' "$header" || {
    echo "FAIL $header joins no group (/// \\ingroup NAME after its /// \\file)"
    failures=$((failures + 1))
  }
done < <(find torvane -name '*.hpp' ! -name '*_internal.hpp' ! -path 'torvane/maximizer/*' \
           ! -path 'torvane/platform/terminal/*' ! -path 'torvane/platform/ansi/*' \
           ! -path 'torvane/platform/browser/*' | sort)

# One page per group, with its pictures.
group="" pages=0
while read -r line; do
  case "$line" in
    "/// \\defgroup "*)
      group=$(echo "$line" | awk '{print $3}')
      page="$out/html/group__${group//_/__}.html"
      pages=$((pages + 1))
      [ -f "$page" ] || { echo "FAIL group $group has no page"; failures=$((failures + 1)); } ;;
    "/// \\image html "*)
      image=$(echo "$line" | awk '{print $4}')
      if [ ! -f "$out/html/$image" ] || ! grep -q "data=\"$image\"" "$page" 2>/dev/null; then
        echo "FAIL the page of group $group does not show $image"
        failures=$((failures + 1))
      fi ;;
  esac
done <docs/reference/groups.dox
[ "$failures" -eq 0 ] || exit 1
echo "the reference: $out/html/index.html, $pages group pages"
