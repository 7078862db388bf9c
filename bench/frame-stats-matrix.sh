#!/usr/bin/env bash
# Frame times of autoplayed runs over the content languages and screen sizes: one line per run with
# the max and p99 (and the slowest frames' screens when the binary names them), from a first start.
#
# usage: bench/frame-stats-matrix.sh [BINARY] [LEVELS]
#   BINARY  the game (default build/release/brimvale); CONTENT=DIR picks the content folder
#   LEVELS  levels autoplayed per run (default 20)
#   LANGS="en-US ko-KR" SIZES="1080x1920" REPEAT=3 narrow or repeat the runs.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
bin=${1:-$here/build/release/brimvale}
levels=${2:-20}
content=${CONTENT:-$here/content}
langs=${LANGS:-"en-US ko-KR ja-JP zh-CN zh-TW"}
sizes=${SIZES:-"1080x1920 1080x2340 1536x2048"}
repeat=${REPEAT:-1}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '%-6s %-10s %3s %9s %9s %9s  %s\n' lang size run "max ms" "p99 ms" "median" "slowest"
worst=0
for lang in $langs; do
    for size in $sizes; do
        for ((r = 1; r <= repeat; ++r)); do
            data=$work/$lang-$size-$r
            out=$("$bin" --headless --screen "$size" --lang "$lang" --autoplay "$levels" --frame-stats \
                --content "$content" --data-dir "$data" 2>"$work/err") || {
                echo "$lang $size: run failed: $(tail -1 "$work/err")" >&2
                continue
            }
            line=$(grep '^frames ' <<<"$out" | head -1)
            max=$(sed -n 's/.*max \([0-9.]*\) ms.*/\1/p' <<<"$line")
            p99=$(sed -n 's/.*p99 \([0-9.]*\) ms.*/\1/p' <<<"$line")
            median=$(sed -n 's/.*median \([0-9.]*\) ms.*/\1/p' <<<"$line")
            slowest=$(grep '^slowest ' <<<"$out" | head -1 | sed 's/^slowest //' || true)
            printf '%-6s %-10s %3d %9s %9s %9s  %s\n' "$lang" "$size" "$r" "$max" "$p99" "$median" "$slowest"
            worst=$(awk -v a="$worst" -v b="$max" 'BEGIN { print (b > a) ? b : a }')
            rm -rf "$data"
        done
    done
done
echo "worst max ${worst} ms ($(uptime | sed 's/.*load average/load average/'))"
