# Entry points for people and CI; CMake and CTest do the work.
BUILD      := build
ASAN_BUILD := build-asan
JOBS       ?= $(shell nproc)
# Extra cache settings for both trees, e.g. CMAKE_ARGS=-DPENNY_DEBUG_INFO=-g1 (what CI uses).
CMAKE_ARGS ?=

# Any sanitizer finding fails the test that hit it, with a stack to start from.
SANITIZER_ENV := \
  ASAN_OPTIONS=halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:check_initialization_order=1:strict_init_order=1 \
  UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1

.PHONY: setup build run test bench clean soak

setup:
	bash tools/setup.sh

build: setup
	cmake -S . -B $(BUILD) $(CMAKE_ARGS)
	cmake --build $(BUILD) -j $(JOBS)

# make run ARGS="--scene MenuScene"
run: build
	./$(BUILD)/pennypen $(ARGS)

# The sanitizer tree uses the voices, music, effects and pictures the first tree generated.
test: build
	ctest --test-dir $(BUILD) --output-on-failure --no-tests=error -j $(JOBS)
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNY_SANITIZE=ON \
	  -DPENNY_GENERATE_ASSETS=OFF -DPENNY_GENERATED_DIR=$(abspath $(BUILD))/generated $(CMAKE_ARGS)
	cmake --build $(ASAN_BUILD) -j $(JOBS)
	$(SANITIZER_ENV) ctest --test-dir $(ASAN_BUILD) --output-on-failure --no-tests=error -j $(JOBS)

bench: build
	@if [ -x $(BUILD)/pennypen_bench ]; then ./$(BUILD)/pennypen_bench; \
	else echo "bench: no benchmarks built (bench/ is empty or Google Benchmark is missing)"; fi
	python3 bench/page_profiles.py --build $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Random fingers on every scene under the sanitizers: SOAK_EVENTS touch events in all, over
# SOAK_PROCS processes that each tour a share of the scenes (findings and replays in build-asan/soak).
# The unoptimised sanitizer build runs a frame some twenty times slower: ten times the hang limit.
SOAK_EVENTS ?= 1000000
SOAK_PROCS  ?= 8
SOAK_SEED   ?= 1
soak: build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNY_SANITIZE=ON \
	  -DPENNY_GENERATE_ASSETS=OFF -DPENNY_GENERATED_DIR=$(abspath $(BUILD))/generated
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target pennypen-soak
	$(SANITIZER_ENV) bash tools/soak/run_soak.sh $(ASAN_BUILD)/pennypen-soak $(SOAK_EVENTS) $(SOAK_PROCS) \
	  $(SOAK_SEED) $(ASAN_BUILD)/soak --hang-seconds 10
