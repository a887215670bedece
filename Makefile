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

.PHONY: deps build test run bench kill-test sanitize sanitize-build clean fuzz-build fuzz format

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DRUBOUT_WERROR=$(WERROR) $(DEBUG_FLAGS) >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

# Every test in the normal build, again under the sanitizers, then a short run of each fuzz target.
test: build sanitize-build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@JOBS=$(JOBS) tools/sanitize-check --tests-only $(SANITIZE_DIR)
	@scripts/fuzz-run $(FUZZ_DIR) 5 $(FUZZ_PARALLEL)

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
	rm -rf $(BUILD_DIR) $(SANITIZE_DIR)
