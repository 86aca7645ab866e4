# `make test`: install what is missing, build with sanitizers, run every test.
BUILD_DIR := build
JOBS := $(shell nproc)

.PHONY: test deps configure build

test: build
	ctest --test-dir $(BUILD_DIR) --output-on-failure -j $(JOBS)

build: configure
	cmake --build $(BUILD_DIR) -j $(JOBS)

configure: deps
	cmake -S . -B $(BUILD_DIR) -G Ninja -DCMAKE_BUILD_TYPE=Debug -DKORVO_SANITIZE=ON

deps:
	scripts/install-deps
