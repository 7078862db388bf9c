#!/bin/sh
# Compares the walkthrough's screenshots with a folder taken earlier: a change that should draw
# nothing differently must leave every picture byte for byte the same.
#   scripts/compare-walkthrough.sh BEFORE_DIR [BUILD_DIR]
set -eu
before=$1
build=${2:-build/release}
after=$(mktemp -d)
trap 'rm -rf "$after"' EXIT
BV_SCREENSHOT_DIR=$after "$build/tests/scenario/scenario_walkthrough" >/dev/null
status=0
for f in "$before"/*.png; do
    if ! cmp -s "$f" "$after/$(basename "$f")"; then
        echo "differs: $(basename "$f")"
        status=1
    fi
done
[ "$(ls "$before" | wc -l)" = "$(ls "$after" | wc -l)" ] || { echo "the number of pictures differs"; status=1; }
[ $status = 0 ] && echo "all $(ls "$before" | wc -l) pictures are the same"
exit $status
