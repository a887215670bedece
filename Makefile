BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test run bench kill-test sanitize clean

deps:
	@scripts/install-deps

build: deps
	@cmake -S . -B $(BUILD_DIR) -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
	@cmake --build $(BUILD_DIR) -j $(JOBS)

test: build
	@ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

run: build
	@scripts/run-game $(BUILD_DIR) $(ARGS)

bench: build
	@$(BUILD_DIR)/rubout_bench

# 1,000 kill -9s of the store at random moments and at every write call; KILLS=N for another count.
kill-test: build
	@$(BUILD_DIR)/rubout-kill-harness --kills $(or $(KILLS),1000)

# The whole suite under AddressSanitizer and UndefinedBehaviorSanitizer, in build-asan.
sanitize: deps
	@JOBS=$(JOBS) tools/sanitize-check

clean:
	rm -rf $(BUILD_DIR)
