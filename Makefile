# The two set-up commands: `make play` and `make test`.
JOBS ?= $(shell nproc)
PRESET_DIR = build

.PHONY: deps play test build bench asan fuzz-smoke format format-check clean install uninstall package package-check

deps:
	@bash scripts/deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build --preset release -j $(JOBS)

play: build
	./build/release/brimvale $(ARGS)

test: build
	@ctest --test-dir build/release --output-on-failure -j $(JOBS)

# `make install PREFIX=/usr DESTDIR=/tmp/stage`: the game, its tools, modules, content, desktop entry,
# icons, AppStream data and manual pages; `make uninstall` removes what the last install put down.
PREFIX ?= /usr/local
install: build
	@DESTDIR="$(DESTDIR)" cmake --install build/release --prefix "$(PREFIX)"

# The manifest names the files without DESTDIR: give the same DESTDIR as to the install.
uninstall:
	@test -f build/release/install_manifest.txt || { echo "nothing installed from build/release"; exit 1; }
	@sed 's|^|$(DESTDIR)|' build/release/install_manifest.txt | xargs -r -d '\n' rm -fv
	@sed -n 's|^\(.*/brimvale\)/.*|$(DESTDIR)\1|p' build/release/install_manifest.txt | sort -u | \
		xargs -r -d '\n' -I{} find {} -depth -type d -empty -delete 2>/dev/null; true

# The Debian package, build/release/brimvale_<version>-1_<arch>.deb; package-check also runs lintian on it
# and the packaged game (it is one of `make test`'s tests too).
package: build
	@cd build/release && cpack -G DEB

package-check: build
	@ctest --test-dir build/release --output-on-failure -L package

bench: build
	@for b in build/release/bench/*/bench_*; do [ -x "$$b" ] && "$$b" --benchmark_min_time=0.2; done; true

asan: deps
	@cmake --preset asan >/dev/null
	@cmake --build --preset asan -j $(JOBS)
	@LSAN_OPTIONS=suppressions=$(CURDIR)/tests/lsan.supp ctest --test-dir build/asan --output-on-failure -j $(JOBS)

# A few seconds of each fuzz target from its seeds. Each run prints libFuzzer's closing line (runs, cov,
# ft); a crash, leak or undefined behaviour fails the target. The depth and size bombs among the seeds
# run first, whole: -max_len would cut them short in the timed run.
FUZZ_OPTS = -max_total_time=5 -max_len=8192 -rss_limit_mb=2048
FUZZ_SEEDS = $(CURDIR)/tests/fuzz/seeds
FUZZ_LEGACY = $(CURDIR)/tests/fixtures/legacy
FUZZ_TARGETS = fuzz_nrbf fuzz_savefile fuzz_savestore fuzz_cloudjson fuzz_content fuzz_crosspromo fuzz_settings \
	fuzz_tutorials fuzz_datafiles fuzz_cloudfolder fuzz_backup fuzz_redis fuzz_picture fuzz_crossload
define fuzz_run
	@mkdir -p build/fuzz/corpus/$(patsubst fuzz_%,%,$(1))
	@cd build/fuzz && bombs="$$(ls -d $(foreach d,$(2),$(d)/*-bomb*) 2>/dev/null)"; \
		if [ -n "$$bombs" ]; then ./tests/fuzz/$(1) -rss_limit_mb=2048 $$bombs > $(1).bombs.log 2>&1 || \
			{ tail -n 30 $(1).bombs.log; echo "$(1) failed on a bomb seed, log: build/fuzz/$(1).bombs.log"; exit 1; }; fi
	@cd build/fuzz && ./tests/fuzz/$(1) $(FUZZ_OPTS) corpus/$(patsubst fuzz_%,%,$(1)) $(2) > $(1).log 2>&1; rc=$$?; \
		grep -E '^#[0-9]+[[:space:]]+DONE' $(1).log | sed 's/^/$(1): /'; \
		if [ $$rc -ne 0 ]; then tail -n 30 $(1).log; echo "$(1) failed ($$rc), log: build/fuzz/$(1).log"; exit $$rc; fi
endef
fuzz-smoke: deps
	@cmake --preset fuzz >/dev/null
	@cmake --build --preset fuzz -j $(JOBS) --target $(FUZZ_TARGETS)
	$(call fuzz_run,fuzz_nrbf,$(FUZZ_LEGACY)/full $(FUZZ_LEGACY)/shared $(FUZZ_LEGACY)/damaged)
	$(call fuzz_run,fuzz_savefile,$(FUZZ_SEEDS)/savefile)
	$(call fuzz_run,fuzz_savestore,$(FUZZ_SEEDS)/savestore)
	$(call fuzz_run,fuzz_cloudjson,$(FUZZ_SEEDS)/cloudjson)
	$(call fuzz_run,fuzz_content,$(FUZZ_SEEDS)/content)
	$(call fuzz_run,fuzz_crosspromo,$(FUZZ_SEEDS)/crosspromo)
	$(call fuzz_run,fuzz_settings,$(FUZZ_SEEDS)/settings)
	$(call fuzz_run,fuzz_tutorials,$(FUZZ_SEEDS)/tutorials)
	$(call fuzz_run,fuzz_datafiles,$(FUZZ_SEEDS)/datafiles)
	$(call fuzz_run,fuzz_cloudfolder,$(FUZZ_SEEDS)/cloudfolder)
	$(call fuzz_run,fuzz_backup,$(FUZZ_SEEDS)/backup)
	$(call fuzz_run,fuzz_redis,$(FUZZ_SEEDS)/redis)
	$(call fuzz_run,fuzz_picture,$(FUZZ_SEEDS)/picture)
	$(call fuzz_run,fuzz_crossload,$(FUZZ_SEEDS)/crossload)

format:
	@git ls-files '*.cpp' '*.h' | xargs clang-format -i

format-check:
	@git ls-files '*.cpp' '*.h' | xargs clang-format --dry-run --Werror

clean:
	rm -rf build
