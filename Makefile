# Tervalo: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (tools/install-deps).

.PHONY: deps run build-host test test-page test-host test-fuzz bench bench-page bench-host \
	bench-startup fuzz package

HOST_PRESETS := default sanitizer
FUZZ_SECONDS ?= 600

deps:
	tools/install-deps

run: deps build-host
	build/default/src/tervalo

build-host:
	cd host && cmake --preset default >/dev/null && cmake --build --preset default

test: deps test-page test-host test-fuzz

test-page:
	node --test --test-concurrency=4 tests/page/

# The host's unit tests in the release build and again under AddressSanitizer + UBSan; the
# end-to-end tests (label e2e) run the real program in both, each under an Xvfb of its own.
test-host:
	@set -e; for p in $(HOST_PRESETS); do \
	  (cd host && cmake --preset $$p >/dev/null && cmake --build --preset $$p && ctest --preset $$p); \
	done

# Each fuzz target for a few seconds (clang + libFuzzer).
test-fuzz:
	cd host && cmake --preset fuzz -DTERVALO_FUZZ_SECONDS=10 >/dev/null && \
	  cmake --build --preset fuzz && ctest --preset fuzz

# The fuzz targets for longer: `make fuzz FUZZ_SECONDS=3600`.
fuzz:
	cd host && cmake --preset fuzz -DTERVALO_FUZZ_SECONDS=$(FUZZ_SECONDS) >/dev/null && \
	  cmake --build --preset fuzz && ctest --preset fuzz

bench: deps bench-page bench-host bench-startup

bench-page:
	node bench/page.mjs

bench-host:
	cd host && cmake --preset default >/dev/null && cmake --build --preset default && \
	  ../build/default/bench/asset_bench

# First paint on the screen and peak memory of the program against a bare web view loading the
# same page, under an X server of its own.
bench-startup: build-host
	host/bench/startup/run.sh $(CURDIR)/build/default $(CURDIR)/src/index.html

# The Debian package of the release build, written to build/default/package/.
package: deps build-host
	cd build/default && cpack -G DEB
