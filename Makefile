BUILD_DIR ?= build
JOBS ?= $(shell nproc)

# The sanitizer build (clang, ASan and UBSan) holds the fuzz targets too.
SANITIZE_DIR ?= build-asan
FUZZ_DIR ?= $(SANITIZE_DIR)
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2
# WERROR=ON turns every compiler warning into an error (CI builds so).
WERROR ?= OFF
# DEBUG_INFO=lines keeps only line tables in the normal build (enough for backtraces, a
# quarter quicker to build; CI builds so); full is what a debugger wants.
DEBUG_INFO ?= full
ifeq ($(DEBUG_INFO),lines)
DEBUG_FLAGS := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
else
DEBUG_FLAGS := "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g -DNDEBUG"
endif

.PHONY: deps build test run bench kill-test sanitize sanitize-build clean fuzz-build fuzz format \
	web web-libs-start web-test run-web

# The browser build (scripts/build-web) and its libraries' cache (scripts/build-web-libs).
WEB_DIR ?= build-web

deps:
	@scripts/install-deps

build: deps
	@scripts/configure-build $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUBOUT_WERROR=$(WERROR) $(DEBUG_FLAGS)
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test in the normal build, again under the sanitizers, then a short run of each fuzz
# target, then the browser build in a real browser. The web libraries build beside the desktop
# builds (web-libs-start forks them); the browser build waits for them when it needs them.
test: web-libs-start build sanitize-build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) tools/sanitize-check --tests-only $(SANITIZE_DIR)
	@scripts/fuzz-run $(FUZZ_DIR) 5 $(FUZZ_PARALLEL)
	@$(MAKE) --no-print-directory web-test

web-libs-start: deps
	@mkdir -p $(WEB_DIR)
	@echo "make: building the web libraries in the background (log: $(WEB_DIR)/web-libs.log)"
	@(JOBS=$(JOBS) scripts/build-web-libs >/dev/null 2>$(WEB_DIR)/web-libs.log &)

# build-web/: index.html, rubout.js, .wasm, .data, settings.json, manifest and icons.
web: deps
	@JOBS=$(JOBS) WERROR=$(WERROR) scripts/build-web $(WEB_DIR)

# The browser build played in headless chromium, served with the local backend on loopback;
# ends with the table of its budgets (screenshots in $(WEB_DIR)/shots).
web-test: build web
	@node --test --test-reporter=dot tests/web/unit/
	@node tests/web/run.js --web-dir $(WEB_DIR) --backend $(BUILD_DIR)/rubout-backend

# Serves the browser build and the game's API from the local backend; HOST=0.0.0.0 (or an
# address of this machine) lets a phone on the same network play it.
run-web: build web
	@scripts/run-web $(WEB_DIR) $(BUILD_DIR) $(if $(HOST),--host $(HOST)) $(if $(PORT),--port $(PORT))

# Everything, tests and fuzz targets, built with clang under ASan and UBSan.
sanitize-build: deps
	@JOBS=$(JOBS) WERROR=$(WERROR) tools/sanitize-check --build-only $(SANITIZE_DIR)

fuzz-build: sanitize-build

# `make fuzz` runs each fuzz target for FUZZ_SECONDS.
fuzz: fuzz-build
	@scripts/fuzz-run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

run: build
	@scripts/run-game $(BUILD_DIR) $(ARGS)

bench: build
	@$(BUILD_DIR)/rubout_bench

# 1,000 kill -9s of the store at random moments and at every write call, then 40 of the game in
# the wait after a gift-bringing win; KILLS=N and GIFT_KILLS=N for other counts.
kill-test: build
	@$(BUILD_DIR)/rubout-kill-harness --kills $(or $(KILLS),1000) --game $(BUILD_DIR)/rubout --gift-kills $(or $(GIFT_KILLS),40)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan.
sanitize: deps
	@JOBS=$(JOBS) WERROR=$(WERROR) tools/sanitize-check $(SANITIZE_DIR)

# Formats every C++ file of the project by .clang-format.
format:
	@find src tests bench tools \( -name '*.cpp' -o -name '*.h' \) -print0 | xargs -0 clang-format-14 -i

clean:
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR) $(WEB_DIR)
