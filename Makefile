BUILD_DIR ?= build
JOBS ?= $(shell nproc)

FUZZ_DIR ?= build-fuzz
FUZZ_SECONDS ?= 600
FUZZ_PARALLEL ?= 2

.PHONY: deps build test run bench kill-test clean fuzz-build fuzz

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build fuzz-build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	@scripts/fuzz-run $(FUZZ_DIR) 5 $(FUZZ_PARALLEL)

# The fuzz targets, built with clang under the sanitizers; `make fuzz` runs each for FUZZ_SECONDS.
fuzz-build: deps
	@CC=clang-14 CXX=clang++-14 cmake -S . -B $(FUZZ_DIR) -DRUBOUT_FUZZ=ON -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(FUZZ_DIR) -j $(JOBS)

fuzz: fuzz-build
	@scripts/fuzz-run $(FUZZ_DIR) $(FUZZ_SECONDS) $(FUZZ_PARALLEL)

run: build
	@scripts/run-game $(BUILD_DIR) $(ARGS)

bench: build
	@$(BUILD_DIR)/rubout_bench

# 1,000 kill -9s of the store at random moments and at every write call; KILLS=N for another count.
kill-test: build
	@$(BUILD_DIR)/rubout-kill-harness --kills $(or $(KILLS),1000)

clean:
	rm -rf $(BUILD_DIR) $(FUZZ_DIR)
