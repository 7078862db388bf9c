# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET_DIR = build

.PHONY: deps play test build bench asan format format-check clean

deps:
	@bash scripts/deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/release/brimvale $(ARGS)

test: build
	@ctest --test-dir build/release --output-on-failure -j $(JOBS)

bench: build
	@for b in build/release/bench/*/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done; true

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@ctest --test-dir build/asan -L unit --output-on-failure -j $(JOBS)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
