# `make test`: install what is missing, build with sanitizers (warnings are
# errors), run every test, then run the threaded tests under ThreadSanitizer.
# Its builds are unity builds (KORVO_UNITY: the sources of a target compiled
# in batches), which parse the common headers once a batch, not once a file.
# The benchmarks are built by `make bench` only, in its optimized build.
BUILD_DIR := build
TSAN_DIR := build-tsan
JOBS := $(shell nproc)

BENCH_DIR := build-bench

.PHONY: test run deps configure build tsan clang-syntax tsan-then-clang-syntax bench fuzz

# The main build runs beside the other two (the threaded tests' build, then
# the clang check), each with JOBS jobs: while one build configures, links a
# large program or finishes its last batch, the other keeps the processors
# busy. The window tests need a display: ctest runs under a private Xvfb.
test:
	$(MAKE) --no-print-directory -j 2 build tsan-then-clang-syntax
	scripts/with-xvfb ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)
	ctest --test-dir $(TSAN_DIR) --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON -DKORVO_WERROR=ON \
	      -DKORVO_BUILD_BENCH=OFF -DKORVO_UNITY=ON

deps:
	scripts/install-deps

# The threaded tests again under ThreadSanitizer, in a build of their own.
tsan: deps
	cmake -S . -B $(TSAN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_TSAN=ON -DKORVO_WERROR=ON -DKORVO_UNITY=ON
	cmake --build $(TSAN_DIR) -j $(JOBS) --target tsan_tests

# What `make fuzz` compiles, checked with the Debian clang it uses: every
# source compiled with -fsyntax-only (no code, no linking), in the batches of
# a unity build, so that a source clang cannot compile fails CI.
CLANG_DIR := build-clang-syntax

CLANG_SYNTAX_CHECK = scripts/check-clang-syntax $(CLANG_DIR) $(JOBS)

clang-syntax: deps
	$(CLANG_SYNTAX_CHECK)

tsan-then-clang-syntax: tsan
	$(CLANG_SYNTAX_CHECK)

# `make run`: the program in an optimized build of its own, started on the
# user's display (it needs an X server, or XWayland, through DISPLAY).
RUN_DIR := build-release

run:
	@if [ -z "$$DISPLAY" ]; then \
	  echo "make run: there is no display (DISPLAY is not set); run it in a desktop session." >&2; exit 1; \
	fi
	scripts/install-deps --run
	cmake -S . -B $(RUN_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_BUILD_TESTS=OFF
	cmake --build $(RUN_DIR) -j $(JOBS) --target lumivex
	$(RUN_DIR)/lumivex

# Benchmarks: an optimized build of their own; not run by CI.
bench:
	scripts/install-deps --bench
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	scripts/with-xvfb sh -c 'for program in $(BENCH_DIR)/*Bench; do $$program; done'

# Fuzzing: a clang build of the libFuzzer programs, each run for FUZZ_SECONDS
# from its seed corpus in fuzz/corpus. New inputs go to a scratch folder that
# is deleted afterwards; a crashing input is kept as $(FUZZ_DIR)/crash-<Name>-*.
FUZZ_DIR := build-fuzz-clang
FUZZ_SECONDS := 60

fuzz:
	scripts/install-deps --fuzz
	CC=clang CXX=clang++ cmake -S . -B $(FUZZ_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_FUZZ=ON -DKORVO_BUILD_TESTS=OFF
	cmake --build $(FUZZ_DIR) -j $(JOBS)
	scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	for program in $(FUZZ_DIR)/fuzz/*Fuzz; do \
	  name=$$(basename $$program Fuzz); mkdir "$$scratch/$$name" && \
	  $$program -max_total_time=$(FUZZ_SECONDS) -print_final_stats=1 -artifact_prefix=$(FUZZ_DIR)/crash-$$name- \
	    "$$scratch/$$name" fuzz/corpus/$$name || exit 1; \
	done
