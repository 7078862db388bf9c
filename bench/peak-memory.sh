#!/usr/bin/env bash
# Peak resident memory and frame times of a 20-level autoplay at a phone and a tablet screen size,
# each from a fresh data dir. Usage: bench/peak-memory.sh [BINARY] [CONTENT_DIR] [RUNS]
# (defaults: build/release/brimvale, the repository's content/, 3 runs; the median run is printed).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${1:-$root/build/release/brimvale}"
content="${2:-$root/content}"
runs="${3:-3}"
levels="${LEVELS:-20}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
for screen in 1080x1920 1536x2048; do
    results=()
    for ((i = 0; i < runs; ++i)); do
        data="$work/data-$screen-$i"
        /usr/bin/time -f "%M" -o "$work/rss" "$bin" --headless --screen "$screen" --lang en-US \
            --autoplay "$levels" --frame-stats --data-dir "$data" --content "$content" \
            >"$work/out" 2>"$work/err"
        stats="$(grep -h -i "frame" "$work/out" "$work/err" | tail -1)"
        results+=("$(($(cat "$work/rss") / 1024)) MB | $stats")
    done
    # The run of median peak memory.
    median="$(printf '%s\n' "${results[@]}" | sort -n | sed -n "$(((runs + 1) / 2))p")"
    echo "$screen peak RSS (median of $runs): $median"
    printf '  run: %s\n' "${results[@]}"
done
