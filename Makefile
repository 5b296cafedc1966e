# Entry points for people and CI; CMake and CTest do the work.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc)

# Any sanitizer finding fails the test that hit it, with a stack to start from.
SANITIZER_ENV := \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: setup build run test bench clean

setup:
	bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD)
	cmake --build $(BUILD) -j $(JOBS)

# make run ARGS="--scene MenuScene"
run: build
	./$(BUILD)/pennypen $(ARGS)

# The sanitizer tree uses the voices, music, effects and pictures the first tree generated.
test: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNY_SANITIZE=ON \
	  -DPENNY_GENERATE_ASSETS=OFF -DPENNY_GENERATED_DIR=$(abspath $(BUILD))/generated
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@if [ -x $(BUILD)/pennypen_bench ]; then ./$(BUILD)/pennypen_bench; \
	else echo "bench: no benchmarks built (bench/ is empty or Google Benchmark is missing)"; fi

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# libFuzzer targets in a clang tree of their own, each run FUZZ_SECONDS; any finding fails it.
FUZZ_BUILD   := build-fuzz
FUZZ_SECONDS ?= 600
.PHONY: fuzz
fuzz:
	bash tools/setup.sh clang libclang-rt-dev
	cmake -S . -B $(FUZZ_BUILD) -DCMAKE_CXX_COMPILER=clang++ -DPENNY_FUZZ=ON \
	  -DPENNY_GENERATE_ASSETS=OFF -DPENNY_GENERATED_DIR=$(abspath $(BUILD))/generated
	cmake --build $(FUZZ_BUILD) -j $(JOBS) --target fuzz_targets
	FUZZ_SECONDS=$(FUZZ_SECONDS) bash tests/fuzz/run_fuzz.sh $(FUZZ_BUILD)
