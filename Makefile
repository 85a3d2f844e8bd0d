# Tervalo: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (tools/install-deps).

.PHONY: deps run test test-page test-host bench bench-page bench-host package

HOST_PRESETS := default sanitizer

deps:
	tools/install-deps

run: deps
	chromium --app=file://$(CURDIR)/src/index.html --no-first-run --user-data-dir=$(CURDIR)/build/chromium-profile

test: deps test-page test-host

test-page:
	node --test --test-concurrency=4 tests/page/

# The host's unit tests in the release build and again under AddressSanitizer + UBSan.
test-host:
	@set -e; for p in $(HOST_PRESETS); do \
	  (cd host && cmake --preset $$p >/dev/null && cmake --build --preset $$p && ctest --preset $$p); \
	done

bench: deps bench-page

bench-page:
	node bench/page.mjs

# The Debian package of the release build, written to build/default/package/.
package: deps
	cd host && cmake --preset default >/dev/null && cmake --build --preset default && \
	  cd ../build/default && cpack -G DEB
