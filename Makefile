# The README's commands: `make run` and `make test`; `make` alone builds everything into
# build/ (the program is build/torvane). One build tree serves all of them: `make run`
# builds only what torvane needs, and `make test` then builds the rest.
JOBS ?= $(shell nproc)
# The fuzz targets need clang; `make test` runs them when it is there.
FUZZ_CXX ?= $(shell command -v clang++ || command -v clang++-14)

.PHONY: all build deps run test fuzz-test web web-test gallery keys docs package clean

all: build

build/build.ninja:
	cmake --preset default

build: build/build.ninja
	cmake --build build -j $(JOBS)

deps:
	@tools/install-deps

# program NAME: builds the program NAME and what it links, nothing else, and starts it.
program = $(MAKE) --no-print-directory build/build.ninja && \
	cmake --build build -j $(JOBS) --target $(1) && ./build/$(1)

run: deps
	@$(call program,torvane)

test: deps
	@$(MAKE) --no-print-directory build
	ctest --test-dir build --output-on-failure -j $(JOBS)
	@$(MAKE) --no-print-directory fuzz-test
	@if [ -f build-web/build.ninja ]; then $(MAKE) --no-print-directory web-test; \
	else echo "web page test skipped: no web build (make web makes it)"; fi

# Each fuzz target for a few seconds over its seed corpus (at most 4 at once).
fuzz-test:
ifeq ($(FUZZ_CXX),)
	@echo "fuzz targets skipped: no clang++"
else
	@[ -f build-fuzz/build.ninja ] || CXX=$(FUZZ_CXX) cmake --preset fuzz
	cmake --build build-fuzz -j $(JOBS)
	ctest --test-dir build-fuzz --output-on-failure -j 4
endif

# The gallery as a web page in build-web/site/ (preset web, with Emscripten); `make test`
# runs its test in Chromium whenever this build is there.
web: deps
	@[ -f build-web/build.ninja ] || cmake --preset web
	cmake --build --preset web -j $(JOBS)

web-test:
	cmake --build --preset web -j $(JOBS)
	ctest --preset web

gallery: deps
	@$(call program,torvane-gallery)

keys: deps
	@$(call program,torvane-keys)

# The reference in build/docs/html (index.html): Doxygen over the installed headers, one page
# per operation group; any warning fails it (docs/make_reference.sh).
VERSION = $(shell awk '/^project.torvane VERSION/ { print $$3 }' CMakeLists.txt)
docs: deps
	docs/make_reference.sh . build/docs $(VERSION)

# The Debian packages torvane and torvane-dev in build-package/packages/: a build of its own
# for /usr, with Debian's compiler and linker flags (hardening included).
package: deps
	DEB_BUILD_MAINT_OPTIONS=hardening=+all; export DEB_BUILD_MAINT_OPTIONS; \
	cmake --preset package \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CPPFLAGS) $$(dpkg-buildflags --get CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)"
	cmake --build build-package -j $(JOBS)
	cd build-package && cpack

clean:
	rm -rf build build-fuzz build-package build-web
