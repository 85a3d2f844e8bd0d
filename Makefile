# Tervalo: `make run` starts the program, `make test` runs every test.
# Both install what is missing first (tools/install-deps).

.PHONY: deps run test test-page bench bench-page

deps:
	tools/install-deps

# Chromium refuses to start as root unless its sandbox is turned off.
run: deps
	chromium --app=file://$(CURDIR)/src/index.html --no-first-run --user-data-dir=$(CURDIR)/build/chromium-profile \
	  $(if $(filter 0,$(shell id -u)),--no-sandbox)

test: deps test-page

test-page:
	node --test --test-concurrency=4 tests/page/

bench: deps bench-page

bench-page:
	node bench/page.mjs
