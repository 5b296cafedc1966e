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

.PHONY: setup build run test bench clean soak test-web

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
	@if [ -f build-web/pennypen.wasm ]; then $(MAKE) --no-print-directory test-web; \
	else echo "test: no web build in build-web/ (make web), so no browser test"; fi

# The web build played in headless Chromium (tests/web/browser_test.mjs); needs `make web` first.
test-web:
	bash tests/web/setup.sh
	node tests/web/browser_test.mjs build-web

bench: build
	@if [ -x $(BUILD)/pennypen_bench ]; then ./$(BUILD)/pennypen_bench; \
	else echo "bench: no benchmarks built (bench/ is empty or Google Benchmark is missing)"; fi
	python3 bench/page_profiles.py --build $(BUILD)

clean:
	rm -rf $(BUILD) $(ASAN_BUILD)

# Random fingers on every scene under the sanitizers: SOAK_EVENTS touch events in all, over
# SOAK_PROCS processes that each tour a share of the scenes (findings and replays in build-asan/soak).
# The sanitizer build runs a frame several times slower: ten times the hang limit.
SOAK_EVENTS ?= 1000000
SOAK_PROCS  ?= 8
SOAK_SEED   ?= 1
soak: build
	cmake -S . -B $(ASAN_BUILD) -DCMAKE_BUILD_TYPE=Debug -DPENNY_SANITIZE=ON \
	  -DPENNY_GENERATE_ASSETS=OFF -DPENNY_GENERATED_DIR=$(abspath $(BUILD))/generated
	cmake --build $(ASAN_BUILD) -j $(JOBS) --target pennypen-soak
	$(SANITIZER_ENV) bash tools/soak/run_soak.sh $(ASAN_BUILD)/pennypen-soak $(SOAK_EVENTS) $(SOAK_PROCS) \
	  $(SOAK_SEED) $(ASAN_BUILD)/soak --hang-seconds 10

# The app in a browser: build-web/ (index.html, pennypen.js, .wasm, .data), made from nothing by
# tools/web/build.sh (what it needs installed, the dependencies from Debian's sources, the
# generated assets of $(BUILD), the app); make serve-web serves it for a person to open.
WEB_BUILD := build-web
WEB_PORT  ?= 8080
.PHONY: web serve-web
web: setup
	bash tools/web/build.sh $(WEB_BUILD) $(BUILD)

serve-web:
	@test -f $(WEB_BUILD)/index.html || { echo "serve-web: no $(WEB_BUILD)/index.html; run make web first"; exit 1; }
	@echo "serve-web: open http://127.0.0.1:$(WEB_PORT)/ (Ctrl-C stops it)"
	python3 -m http.server --bind 127.0.0.1 $(WEB_PORT) --directory $(WEB_BUILD)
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
