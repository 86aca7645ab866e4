# `make test`: install what is missing, build with sanitizers, run every test.
BUILD_DIR := build
JOBS := $(shell nproc)

BENCH_DIR := build-bench

.PHONY: test deps configure build bench

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON

deps:
	scripts/install-deps

# Benchmarks: an optimized build of their own; not run by CI.
bench: deps
	cmake -S . -B $(BENCH_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Release -DKORVO_BUILD_TESTS=OFF -DKORVO_BUILD_BENCH=ON
	cmake --build $(BENCH_DIR) -j $(JOBS)
	for program in $(BENCH_DIR)/*Bench; do $$program; done
