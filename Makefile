# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET_DIR = build

.PHONY: deps play test build bench asan fuzz-smoke format format-check clean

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
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# A few seconds of each fuzz target, seeded from the legacy fixtures and saved files.
FUZZ_OPTS = -max_total_time=5 -max_len=8192 -rss_limit_mb=2048
fuzz-smoke: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_nrbf fuzz_savefile fuzz_content
	@mkdir -p build/fuzz/corpus/nrbf build/fuzz/corpus/savefile build/fuzz/corpus/content
	@cd build/fuzz && ./tests/fuzz/fuzz_nrbf $(FUZZ_OPTS) corpus/nrbf \
		$(CURDIR)/tests/fixtures/legacy/full $(CURDIR)/tests/fixtures/legacy/shared \
		$(CURDIR)/tests/fixtures/legacy/damaged 2>&1 | tail -n 2
	@cd build/fuzz && ./tests/fuzz/fuzz_savefile $(FUZZ_OPTS) corpus/savefile $(CURDIR)/tests/fuzz/seeds/savefile 2>&1 | tail -n 2
	@cd build/fuzz && ./tests/fuzz/fuzz_content $(FUZZ_OPTS) corpus/content $(CURDIR)/content/stages/English \
		$(CURDIR)/content/collection $(CURDIR)/content/localization 2>&1 | tail -n 2

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
