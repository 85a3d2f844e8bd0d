# Tervalo: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (tools/install-deps).

.PHONY: deps run test test-page bench bench-page

deps:
	tools/install-deps

run: deps
	chromium --app=file://$(CURDIR)/src/index.html --no-first-run --user-data-dir=$(CURDIR)/build/chromium-profile

test: deps test-page

test-page:
	node --test --test-concurrency=4 tests/page/

bench: deps bench-page

bench-page:
	node bench/page.mjs
