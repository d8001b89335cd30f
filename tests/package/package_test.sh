#!/usr/bin/env bash
# The installed package as a project outside Torvane sees it: `cmake --install` into a
# fresh prefix, then a small consumer configured, built and run against it by
# find_package (with a version and components; headless only, without pkg-config), by
# add_subdirectory, and by pkg-config.
# usage: package_test.sh CMAKE BUILD_DIR SOURCE_DIR GENERATOR CXX BUILD_TYPE CXX_FLAGS LINK_FLAGS
set -euo pipefail
CMAKE="$1" BUILD="$2" SOURCE="$3" GENERATOR="$4" CXX="$5" BUILD_TYPE="$6" CXX_FLAGS="$7"
LINK_FLAGS="$8"
CONSUMER="$SOURCE/tests/package/consumer"
WORK="$BUILD/tests/package/work"
PREFIX="$WORK/prefix"
rm -rf "$WORK"
mkdir -p "$WORK"

step() { echo "--- $*"; }
fail() { echo "FAIL: $*"; exit 1; }

# configure NAME ARGS...: the consumer in $WORK/NAME; its output in $WORK/NAME.log.
configure() {
  local name="$1"
  shift
  "$CMAKE" -S "$CONSUMER" -B "$WORK/$name" -G "$GENERATOR" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_CXX_FLAGS="$CXX_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LINK_FLAGS" "$@" >"$WORK/$name.log" 2>&1
}
build() { "$CMAKE" --build "$WORK/$1" -j 4 >>"$WORK/$1.log" 2>&1 || { cat "$WORK/$1.log"; fail "$1 does not build"; }; }

# The program consumers have no terminal here: runProgram says so under the program's
# name. all_layers_consumer first reports its headless part.
expect_program_name() {
  local program="$1" name out err status=0
  name=$(basename "$program")
  out=$("$program" </dev/null 2>"$program.err") || status=$?
  err=$(cat "$program.err")
  [ "$status" = 1 ] || fail "$program ended with $status: $out $err"
  case "$err" in "$name":*) ;; *) fail "$program says: $err" ;; esac
  case "$name" in
    all_layers_consumer) [ "$out" = "all_layers_consumer: headless ok" ] || fail "$program wrote: $out" ;;
  esac
}

step "install into a fresh prefix"
"$CMAKE" --install "$BUILD" --prefix "$PREFIX" >"$WORK/install.log"
for f in bin/torvane bin/torvane-keys bin/torvane-gallery bin/torvane-records \
         share/man/man1/torvane.1.gz share/man/man1/torvane-keys.1.gz \
         share/man/man1/torvane-gallery.1.gz share/man/man1/torvane-records.1.gz \
         share/doc/torvane/record-format.txt share/doc/torvane/examples/example_form.txt \
         share/doc/torvane/examples/example_buttons.txt share/doc/torvane/examples/EINFELD.DAT \
         share/doc/torvane/examples/einknopf.dat; do
  [ -s "$PREFIX/$f" ] || fail "$f is not installed"
done
[ -n "$(find "$PREFIX" -name torvaneConfigVersion.cmake)" ] || fail "no version file"
[ -n "$(find "$PREFIX" -name torvane.pc)" ] || fail "no pkg-config file"
for internal in platform/terminal/renderer.hpp platform/terminal/key_decoder.hpp \
                platform/terminal/terminal_guard.hpp toolkit/screen/pointer_hidden_internal.hpp; do
  [ ! -e "$PREFIX/include/torvane/$internal" ] || fail "internal header $internal is installed"
done
[ ! -e "$PREFIX/include/torvane/maximizer" ] || fail "the program's headers are installed"
grep -q "torvane_warnings" -r "$PREFIX" && fail "the warnings target is installed"
"$PREFIX/bin/torvane" --version | grep -q "^torvane [0-9]" || fail "installed torvane --version"
# The man page names what is installed, and every machine option and variable.
for page in torvane torvane-keys torvane-gallery; do
  text=$(zcat "$PREFIX/share/man/man1/$page.1.gz")
  for word in '\-\-drive' '\-\-floppy\-a' '\-\-floppy\-b' '\-\-no\-pointer' TORVANE_DRIVE_ \
              TORVANE_FLOPPY_A TORVANE_FLOPPY_B; do
    [[ "$text" == *"$word"* ]] || fail "$page.1 does not mention $word"
  done
done
zcat "$PREFIX/share/man/man1/torvane-records.1.gz" | grep -qF 'share/doc/torvane/record\-format.txt' \
  || fail "torvane-records.1 does not point at the installed record format"

step "find_package(torvane 0.1): the whole toolkit"
configure installed -DCMAKE_PREFIX_PATH="$PREFIX" || { cat "$WORK/installed.log"; fail "configure"; }
build installed
"$WORK/installed/headless_consumer"
expect_program_name "$WORK/installed/program_consumer"
expect_program_name "$WORK/installed/all_layers_consumer"

step "find_package(torvane 0.1 COMPONENTS dialogs headless) without pkg-config"
configure headless -DCMAKE_PREFIX_PATH="$PREFIX" -DHEADLESS_ONLY=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON || { cat "$WORK/headless.log"; fail "configure"; }
build headless
"$WORK/headless/headless_consumer"
grep -qi "termkey\|unibilium" "$WORK/headless/build.ninja" 2>/dev/null \
  && fail "the headless consumer links the terminal library"

step "without pkg-config the whole toolkit is refused with a reason"
if configure refused -DCMAKE_PREFIX_PATH="$PREFIX" -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON; then
  fail "configured without the terminal library"
fi
grep -q "terminal back end needs pkg-config" "$WORK/refused.log" || { cat "$WORK/refused.log"; fail "no reason given"; }

step "an unknown component is named"
if configure unknown -DCMAKE_PREFIX_PATH="$PREFIX" "-DTORVANE_COMPONENTS=dialogs;bogus"; then
  fail "configured with component bogus"
fi
grep -q "no component bogus" "$WORK/unknown.log" || { cat "$WORK/unknown.log"; fail "bogus not named"; }
configure known -DCMAKE_PREFIX_PATH="$PREFIX" -DTORVANE_COMPONENTS="dialogs;files;terminal;program" \
  || { cat "$WORK/known.log"; fail "find_package with known components refused"; }

step "versions: same major and not newer than installed"
for wanted in 0 0.1.0; do
  configure "version-$wanted" -DCMAKE_PREFIX_PATH="$PREFIX" -DHEADLESS_ONLY=ON \
    -DTORVANE_WANTED="$wanted" || fail "find_package(torvane $wanted) refused"
done
for wanted in 0.2 1.0 1; do
  if configure "version-$wanted" -DCMAKE_PREFIX_PATH="$PREFIX" -DHEADLESS_ONLY=ON \
       -DTORVANE_WANTED="$wanted"; then
    fail "find_package(torvane $wanted) accepted"
  fi
done

step "add_subdirectory: the same target names"
configure subdirectory -DTORVANE_SOURCE="$SOURCE" || { cat "$WORK/subdirectory.log"; fail "configure"; }
build subdirectory
"$WORK/subdirectory/headless_consumer"
expect_program_name "$WORK/subdirectory/program_consumer"
expect_program_name "$WORK/subdirectory/all_layers_consumer"
[ ! -e "$WORK/subdirectory/torvane/torvane" ] || fail "the programs are built for a subproject"

step "add_subdirectory without the terminal back end, without pkg-config"
configure subdirectory-headless -DTORVANE_SOURCE="$SOURCE" -DHEADLESS_ONLY=ON \
  -DTORVANE_TERMINAL=OFF -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON \
  || { cat "$WORK/subdirectory-headless.log"; fail "configure"; }
build subdirectory-headless
"$WORK/subdirectory-headless/headless_consumer"

step "pkg-config: every layer"
PC_DIR=$(dirname "$(find "$PREFIX" -name torvane.pc)")
flags=$(PKG_CONFIG_PATH="$PC_DIR" pkg-config --cflags --libs torvane)
mkdir -p "$WORK/pkg-config"
for consumer in headless_consumer all_layers_consumer; do
  # shellcheck disable=SC2086
  "$CXX" -std=c++20 $CXX_FLAGS "$CONSUMER/$consumer.cpp" -o "$WORK/pkg-config/$consumer" \
    $LINK_FLAGS $flags || fail "pkg-config flags: $flags"
done
"$WORK/pkg-config/headless_consumer"
expect_program_name "$WORK/pkg-config/all_layers_consumer"

echo "the package works from outside"
