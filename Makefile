BUILD_DIR ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build test run bench clean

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

clean:
	rm -rf $(BUILD_DIR)
