# The two commands of the README: `make play` and `make test`.
BUILD ?= build
JOBS ?= $(shell nproc 2>/dev/null || echo 2)

.PHONY: deps configure build play test install uninstall bench clean checks sanitize fuzz web web-serve web-test

# The checks build: clang, AddressSanitizer + UBSan, and the fuzz targets.
CHECK_BUILD ?= build-checks
FUZZ_SECONDS ?= 60
SANITIZER_ENV = ASAN_OPTIONS=detect_leaks=1:strict_string_checks=1:check_initialization_order=1 \
  LSAN_OPTIONS=suppressions=$(CURDIR)/tools/lsan.supp \
  UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# What the build holds: the tests only for `make test` (and a plain `make build`), the
# benchmark only for `make bench`.
TESTING ?= ON
BENCH ?= OFF
play install: TESTING = OFF
bench: TESTING = OFF
bench: BENCH = ON
# cmake's own make prints its progress; the nested "Entering directory" lines say nothing.
MAKEFLAGS += --no-print-directory

# QUILLMOOR_SKIP_DEPS=1 skips the package step (no dpkg, no root, or a packager's own build).
deps:
	@./tools/install-deps.sh $(if $(filter ON,$(TESTING)),test,play)

configure: deps
	@cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=$(TESTING) -DQUILLMOOR_BENCH=$(BENCH) >/dev/null

build: configure
	@cmake --build $(BUILD) -j $(JOBS)

play: build
	./$(BUILD)/quillmoor

test: build
	ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

install: build
	cmake --install $(BUILD) --strip $(if $(PREFIX),--prefix $(PREFIX))

uninstall:
	@./tools/uninstall.sh $(BUILD)

# The desktop's figures, then the web build's beside the desktop's.
bench: build web
	@./tools/bench.sh $(BUILD)
	@echo
	@./tools/bench-web.sh $(BUILD) $(WEB_BUILD)/dist

# Every test suite and play script under the sanitizers.
sanitize: checks
	$(SANITIZER_ENV) ctest --test-dir $(CHECK_BUILD) --output-on-failure -j $(JOBS)

# Each fuzz target for FUZZ_SECONDS from its seeds.
fuzz: checks
	$(SANITIZER_ENV) ./tools/run-fuzz.sh $(CHECK_BUILD) $(FUZZ_SECONDS)

checks:
	@./tools/install-deps.sh checks
	@CC=clang CXX=clang++ cmake -S . -B $(CHECK_BUILD) -DCMAKE_BUILD_TYPE=Checks -DCMAKE_CXX_FLAGS="-O1 -gline-tables-only" \
	  -DQM_SANITIZE=ON -DQM_FUZZ=ON >/dev/null
	@cmake --build $(CHECK_BUILD) -j $(JOBS)

# The browser build into build-web/dist (libraries from Debian's sources, built once and kept in
# build-web/prefix), served on 127.0.0.1 for a look, and tested in headless chromium.
WEB_BUILD ?= build-web
web:
	@./tools/web-build.sh $(WEB_BUILD)

web-serve: web
	@./tools/web-serve.sh $(WEB_BUILD)/dist

web-test: web
	@./tools/web-test.sh $(WEB_BUILD)/dist

clean:
	rm -rf $(BUILD) $(CHECK_BUILD)
