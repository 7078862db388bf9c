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

# A few seconds of each fuzz target, seeded from the legacy fixtures and saved files. Each run prints
# libFuzzer's closing line (runs, cov, ft); a crash, leak or undefined behaviour fails the target.
FUZZ_OPTS = -max_total_time=5 -max_len=8192 -rss_limit_mb=2048
define fuzz_run
	@cd build/fuzz && ./tests/fuzz/$(1) $(FUZZ_OPTS) $(2) > $(1).log 2>&1; rc=$$?; \
		grep -E '^#[0-9]+[[:space:]]+DONE' $(1).log | sed 's/^/$(1): /'; \
		if [ $$rc -ne 0 ]; then tail -n 30 $(1).log; echo "$(1) failed ($$rc), log: build/fuzz/$(1).log"; exit $$rc; fi
endef
fuzz-smoke: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target fuzz_nrbf fuzz_savefile fuzz_content fuzz_cloudjson fuzz_crosspromo
	@mkdir -p build/fuzz/corpus/nrbf build/fuzz/corpus/savefile build/fuzz/corpus/content build/fuzz/corpus/cloudjson \
		build/fuzz/corpus/crosspromo
	$(call fuzz_run,fuzz_nrbf,corpus/nrbf $(CURDIR)/tests/fixtures/legacy/full \
		$(CURDIR)/tests/fixtures/legacy/shared $(CURDIR)/tests/fixtures/legacy/damaged)
	$(call fuzz_run,fuzz_savefile,corpus/savefile $(CURDIR)/tests/fuzz/seeds/savefile)
	$(call fuzz_run,fuzz_cloudjson,corpus/cloudjson $(CURDIR)/tests/fuzz/seeds/cloudjson)
	$(call fuzz_run,fuzz_content,corpus/content $(CURDIR)/tests/fuzz/seeds/content)
	$(call fuzz_run,fuzz_crosspromo,corpus/crosspromo $(CURDIR)/tests/fuzz/seeds/crosspromo)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
