#!/usr/bin/env bash
# The guide's code, built and run as a project outside Torvane builds it: every fenced
# block of docs/guide.md follows a marker line `<!-- guide: FILE -->` (the block is appended
# to FILE of a scratch project) or `<!-- guide: run -->` (the block is run there, in order,
# by bash -e), and a block without a marker, or an indented one, fails the test. The project builds against this
# build installed into a scratch prefix ($TORVANE_PREFIX), with the build's compiler and
# flags (the guide's `c++` is that compiler) and warnings as errors.
# usage: guide_test.sh CMAKE BUILD_DIR SOURCE_DIR GENERATOR CXX CXX_FLAGS LINK_FLAGS
set -euo pipefail
CMAKE="$1" BUILD="$2" SOURCE="$3" GENERATOR="$4" CXX="$5" CXX_FLAGS="$6" LINK_FLAGS="$7"
BUILD=$(cd "$BUILD" && pwd) SOURCE=$(cd "$SOURCE" && pwd)
WORK="$BUILD/tests/docs/guide"
fail() { echo "FAIL: $*"; exit 1; }
for tool in pkg-config mdir; do
  command -v "$tool" >/dev/null || { echo "the guide needs $tool (tools/install-deps installs it): not run"; exit 77; }
done
rm -rf "$WORK"
mkdir -p "$WORK/project" "$WORK/bin"

# The blocks, in the guide's order, as one script of steps: a file block is appended to its
# file (`add FILE`), a command block is run where it stands (`run N`), so that each command
# sees the files the guide has given so far.
awk '
  /^<!-- guide: [^ ]+ -->$/ {
    if (target != "") { print "line " NR ": a marker without its block" > "/dev/stderr"; exit 1 }
    target = $3; next
  }
  /^```/ {
    if (!inside) {
      if (target == "") {
        print "line " NR ": a code block without a <!-- guide: ... --> marker" > "/dev/stderr"; exit 1
      }
      inside = 1
      if (target == "run") print "run " (++runs) " <<'\''GUIDE_BLOCK_END'\''"
      else print "add " target " <<'\''GUIDE_BLOCK_END'\''"
      next
    }
    inside = 0; target = ""; print "GUIDE_BLOCK_END"; next
  }
  inside { print; next }
  /^(    |\t)/ && blank {
    print "line " NR ": an indented code block: fence it, after its marker" > "/dev/stderr"; exit 1
  }
  { blank = !NF }
  target != "" && NF { print "line " NR ": a marker without its block" > "/dev/stderr"; exit 1 }
  END {
    if (inside) { print "the last code block is not closed" > "/dev/stderr"; exit 1 }
    if (!runs) { print "the guide runs nothing" > "/dev/stderr"; exit 1 }
  }
' "$SOURCE/docs/guide.md" >"$WORK/steps.sh" 2>"$WORK/extract.log" \
  || fail "docs/guide.md: $(cat "$WORK/extract.log")"

"$CMAKE" --install "$BUILD" --prefix "$WORK/prefix" >"$WORK/install.log" || fail "install"
warnings="-Wall -Wextra -Wpedantic -Wconversion -Werror"
cat >"$WORK/bin/c++" <<WRAPPER
#!/bin/sh
exec "$CXX" $CXX_FLAGS $warnings "\$@" $LINK_FLAGS
WRAPPER
chmod +x "$WORK/bin/c++"

export TORVANE_PREFIX="$WORK/prefix" PATH="$WORK/bin:$PATH" CMAKE_GENERATOR="$GENERATOR"
export CXX="$CXX" CXXFLAGS="$CXX_FLAGS $warnings" LDFLAGS="$LINK_FLAGS"
jobs=$(nproc)
[ "$jobs" -le 8 ] || jobs=8
export CMAKE_BUILD_PARALLEL_LEVEL="$jobs"
add() { mkdir -p "$(dirname "$1")" && cat >>"$1"; }
run() {
  cat >"$WORK/run-$1.sh"
  echo "--- run $1: $(head -1 "$WORK/run-$1.sh")"
  bash -euo pipefail "$WORK/run-$1.sh" >"$WORK/run-$1.log" 2>&1 \
    || { cat "$WORK/run-$1.log"; fail "the guide's command block $1 (see above)"; }
}
cd "$WORK/project"
# shellcheck source=/dev/null
source "$WORK/steps.sh"
echo "every block of the guide builds and runs"
