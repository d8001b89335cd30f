#!/usr/bin/env bash
# The installed package as a project outside Torvane sees it: `cmake --install` into a
# fresh prefix, then a small consumer configured, built and run against it by
# find_package (with versions and components; headless only, without pkg-config), by
# pkg-config (one operation of every layer), by add_subdirectory, and against the
# development Debian package unpacked into a scratch root (both packages made with cpack
# and checked, by lintian too).
#
# The checks after the install are independent and run side by side, each writing what it
# does to $WORK/NAME.out; the two add_subdirectory builds share one build tree, so the
# toolkit is compiled once for them.
# usage: package_test.sh CMAKE BUILD_DIR SOURCE_DIR GENERATOR CXX BUILD_TYPE CXX_FLAGS LINK_FLAGS
set -euo pipefail
CMAKE="$1" BUILD="$2" SOURCE="$3" GENERATOR="$4" CXX="$5" BUILD_TYPE="$6" CXX_FLAGS="$7"
LINK_FLAGS="$8"
CPACK="$(dirname "$CMAKE")/cpack"
CONSUMER="$SOURCE/tests/package/consumer"
WORK="$BUILD/tests/package/work"
PREFIX="$WORK/prefix"
JOBS=$(nproc)
[ "$JOBS" -le 8 ] || JOBS=8
rm -rf "$WORK"
mkdir -p "$WORK"

step() { echo "--- $*"; }
fail() { echo "FAIL: $*"; exit 1; }

# configure DIR LOG ARGS...: the consumer in $WORK/DIR, with the project's compiler and
# flags; its output in $WORK/LOG.log.
configure() {
  local dir="$1" log="$2"
  shift 2
  "$CMAKE" -S "$CONSUMER" -B "$WORK/$dir" -G "$GENERATOR" -DCMAKE_CXX_COMPILER="$CXX" \
    -DCMAKE_BUILD_TYPE="$BUILD_TYPE" -DCMAKE_CXX_FLAGS="$CXX_FLAGS" \
    -DCMAKE_EXE_LINKER_FLAGS="$LINK_FLAGS" "$@" >"$WORK/$log.log" 2>&1
}
# build DIR LOG [TARGET]
build() {
  "$CMAKE" --build "$WORK/$1" -j "$JOBS" ${3:+--target "$3"} >>"$WORK/$2.log" 2>&1 \
    || { cat "$WORK/$2.log"; fail "$2 does not build"; }
}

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
run_consumers() {
  "$1/headless_consumer" >/dev/null || fail "$1/headless_consumer"
  expect_program_name "$1/program_consumer"
  expect_program_name "$1/all_layers_consumer"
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
for internal in platform/ansi/renderer.hpp platform/ansi/key_decoder.hpp platform/ansi/terminal_types.hpp \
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

check_installed() {
  step "find_package(torvane 0.1): the whole toolkit"
  configure installed installed -DCMAKE_PREFIX_PATH="$PREFIX" \
    || { cat "$WORK/installed.log"; fail "configure"; }
  build installed installed
  run_consumers "$WORK/installed"
}

check_components() {
  step "find_package(torvane 0.1 COMPONENTS dialogs headless) without pkg-config"
  configure headless headless -DCMAKE_PREFIX_PATH="$PREFIX" -DHEADLESS_ONLY=ON \
    -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON || { cat "$WORK/headless.log"; fail "configure"; }
  build headless headless
  "$WORK/headless/headless_consumer" >/dev/null || fail "headless_consumer"
  grep -qi "termkey\|unibilium" "$WORK/headless/build.ninja" 2>/dev/null \
    && fail "the headless consumer links the terminal library"

  # The checks that follow only configure: one build tree, every option given each time.
  local common=(-DCMAKE_PREFIX_PATH="$PREFIX" -DTORVANE_WANTED=0.1 -DTORVANE_COMPONENTS=
                -DHEADLESS_ONLY=OFF -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=OFF)
  step "without pkg-config the whole toolkit is refused with a reason"
  if configure checks refused "${common[@]}" -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON; then
    fail "configured without the terminal library"
  fi
  grep -q "terminal back end needs pkg-config" "$WORK/refused.log" \
    || { cat "$WORK/refused.log"; fail "no reason given"; }

  step "an unknown component is named"
  if configure checks unknown "${common[@]}" "-DTORVANE_COMPONENTS=dialogs;bogus"; then
    fail "configured with component bogus"
  fi
  grep -q "no component bogus" "$WORK/unknown.log" || { cat "$WORK/unknown.log"; fail "bogus not named"; }
  configure checks optional "${common[@]}" -DTORVANE_COMPONENTS="dialogs;files;terminal;program" \
    || { cat "$WORK/optional.log"; fail "find_package with known components refused"; }

  step "versions: same major and not newer than installed"
  for wanted in 0 0.1.0; do
    configure checks "version-$wanted" "${common[@]}" -DHEADLESS_ONLY=ON -DTORVANE_WANTED="$wanted" \
      || fail "find_package(torvane $wanted) refused"
  done
  for wanted in 0.2 1.0 1; do
    if configure checks "version-$wanted" "${common[@]}" -DHEADLESS_ONLY=ON \
         -DTORVANE_WANTED="$wanted"; then
      fail "find_package(torvane $wanted) accepted"
    fi
  done
}

check_pkg_config() {
  step "pkg-config: every layer"
  local pc_dir flags
  pc_dir=$(dirname "$(find "$PREFIX" -name torvane.pc)")
  flags=$(PKG_CONFIG_PATH="$pc_dir" pkg-config --cflags --libs torvane)
  mkdir -p "$WORK/pkg-config"
  local consumer
  for consumer in headless_consumer all_layers_consumer; do
    # shellcheck disable=SC2086
    "$CXX" -std=c++20 $CXX_FLAGS "$CONSUMER/$consumer.cpp" -o "$WORK/pkg-config/$consumer" \
      $LINK_FLAGS $flags >"$WORK/pkg-config/$consumer.log" 2>&1 &
  done
  for consumer in headless_consumer all_layers_consumer; do
    wait -n || { cat "$WORK"/pkg-config/*.log; fail "pkg-config flags: $flags"; }
  done
  "$WORK/pkg-config/headless_consumer" >/dev/null || fail "headless_consumer"
  expect_program_name "$WORK/pkg-config/all_layers_consumer"
}

# Both add_subdirectory builds in one build tree: the second configure is a fresh one (no
# cache kept), and the layers both use are compiled once. The toolkit is compiled here
# without a build type: what is checked is the targets, not the optimiser.
check_subdirectory() {
  step "add_subdirectory without the terminal back end, without pkg-config"
  configure subdirectory subdirectory-headless -DTORVANE_SOURCE="$SOURCE" -DHEADLESS_ONLY=ON \
    -DTORVANE_TERMINAL=OFF -DCMAKE_DISABLE_FIND_PACKAGE_PkgConfig=ON -DCMAKE_BUILD_TYPE= \
    || { cat "$WORK/subdirectory-headless.log"; fail "configure"; }
  build subdirectory subdirectory-headless headless_consumer
  "$WORK/subdirectory/headless_consumer" >/dev/null || fail "headless_consumer"

  step "add_subdirectory: the same target names"
  configure subdirectory subdirectory --fresh -DTORVANE_SOURCE="$SOURCE" -DCMAKE_BUILD_TYPE= \
    || { cat "$WORK/subdirectory.log"; fail "configure"; }
  build subdirectory subdirectory
  run_consumers "$WORK/subdirectory"
  [ ! -e "$WORK/subdirectory/torvane/torvane" ] || fail "the programs are built for a subproject"
}

# The packages of this build (cpack, into $WORK/deb), their contents, lintian (errors
# only: the warnings are the packager's to weigh), and the consumer against the
# development package unpacked into a scratch root.
check_debian_packages() {
  step "Debian packages"
  # A build that knows no maintainer (no git identity, no DEBEMAIL) makes no packages;
  # the test's own then name a stand-in.
  local maintainer=()
  grep -q "^TORVANE_PACKAGE_MAINTAINER:STRING=.*@" "$BUILD/CMakeCache.txt" \
    || maintainer=(-D "CPACK_DEBIAN_PACKAGE_MAINTAINER=Package test <package-test@example.org>")
  "$CPACK" -G DEB --config "$BUILD/CPackConfig.cmake" -B "$WORK/deb" "${maintainer[@]}" \
    >"$WORK/cpack.log" 2>&1 || { cat "$WORK/cpack.log"; fail "cpack"; }
  local runtime dev
  runtime=$(echo "$WORK"/deb/torvane_*.deb)
  dev=$(echo "$WORK"/deb/torvane-dev_*.deb)
  if [ ! -f "$runtime" ] || [ ! -f "$dev" ]; then fail "cpack made no torvane and torvane-dev packages"; fi
  dpkg-deb -c "$runtime" | awk '{print $6}' >"$WORK/deb/runtime.files"
  dpkg-deb -c "$dev" | awk '{print $6}' >"$WORK/deb/dev.files"
  local f
  for f in ./usr/bin/torvane ./usr/bin/torvane-records ./usr/share/man/man1/torvane.1.gz \
           ./usr/share/doc/torvane/copyright ./usr/share/doc/torvane/changelog.gz \
           ./usr/share/doc/torvane/record-format.txt; do
    grep -qx "$f" "$WORK/deb/runtime.files" || fail "torvane package: no $f"
  done
  for f in ./usr/include/torvane/toolkit/files/number_conversion.hpp \
           ./usr/share/doc/torvane-dev/copyright ./usr/share/doc/torvane-dev/changelog.gz; do
    grep -qx "$f" "$WORK/deb/dev.files" || fail "torvane-dev package: no $f"
  done
  for f in libtorvane_files.a torvaneConfig.cmake torvane.pc; do
    grep -q "/$f\$" "$WORK/deb/dev.files" || fail "torvane-dev package: no $f"
  done
  grep -q "^./usr/bin/\|^./usr/share/man/" "$WORK/deb/dev.files" && fail "torvane-dev holds programs"
  grep -q "^./usr/include/\|\.a$" "$WORK/deb/runtime.files" && fail "torvane holds development files"
  dpkg-deb -f "$dev" Depends | grep -q "libunibilium-dev" || fail "torvane-dev does not depend on libunibilium-dev"

  if command -v lintian >/dev/null; then
    lintian --fail-on error "$runtime" "$dev" >"$WORK/lintian.log" 2>&1 \
      || { cat "$WORK/lintian.log"; fail "lintian reports errors"; }
  else
    echo "lintian is not installed (tools/install-deps installs it): not run"
  fi

  step "find_package(torvane 0.1) from the development package unpacked"
  dpkg-deb -x "$dev" "$WORK/deb-root"
  configure deb-consumer deb-consumer -DCMAKE_PREFIX_PATH="$WORK/deb-root/usr" \
    || { cat "$WORK/deb-consumer.log"; fail "configure"; }
  grep -q "deb-root/usr/.*/torvane" "$WORK/deb-consumer/CMakeCache.txt" \
    || fail "the package found is not the unpacked one"
  build deb-consumer deb-consumer
  run_consumers "$WORK/deb-consumer"
}

# Each check in the background, its output in $WORK/NAME.out; then every output in
# order, and the test fails when one of them did.
checks=(check_subdirectory check_installed check_components check_pkg_config check_debian_packages)
pids=()
for check in "${checks[@]}"; do
  ( "$check" ) >"$WORK/$check.out" 2>&1 &
  pids+=($!)
done
failed=0
for i in "${!checks[@]}"; do
  status=0
  wait "${pids[$i]}" || status=$?
  cat "$WORK/${checks[$i]}.out"
  [ "$status" = 0 ] || failed=1
done
[ "$failed" = 0 ] || fail "see above"
echo "the package works from outside"
