# The README's commands: `make run` and `make test`; `make` alone builds build/torvane.
JOBS ?= $(shell nproc)

.PHONY: all build deps run test gallery keys clean

all: build

build/build.ninja:
	cmake --preset default

build: build/build.ninja
	cmake --build build -j $(JOBS)

deps:
	@tools/install-deps

run: deps
	@$(MAKE) --no-print-directory build
	./build/torvane

test: deps
	@$(MAKE) --no-print-directory build
	ctest --test-dir build --output-on-failure -j $(JOBS)

gallery: deps
	@$(MAKE) --no-print-directory build
	./build/torvane-gallery

keys: deps
	@$(MAKE) --no-print-directory build
	./build/torvane-keys

clean:
	rm -rf build
