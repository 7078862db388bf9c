#!/bin/sh
# Compares the walkthrough's screenshots with a folder taken earlier: a change that should draw
# nothing differently must leave every picture the same, pixel for pixel (size, colour and alpha).
# The files themselves may differ, as the PNG writer's compression is free to change.
#   scripts/compare-walkthrough.sh BEFORE_DIR [BUILD_DIR]
set -eu
before=$1
build=${2:-build/release}
after=$(mktemp -d)
trap 'rm -rf "$after"' EXIT
BV_SCREENSHOT_DIR=$after "$build/tests/scenario/scenario_walkthrough" >/dev/null
# The decoded picture: its size, then every pixel as 8-bit RGBA (an opaque picture gets alpha 255).
pixels() {
    identify -format '%w x %h\n' "$1" && convert "$1" -depth 8 rgba:- | cksum
}
status=0
for f in "$before"/*.png; do
    name=$(basename "$f")
    if [ ! -f "$after/$name" ]; then
        echo "missing: $name"
        status=1
    elif [ "$(pixels "$f")" != "$(pixels "$after/$name")" ]; then
        echo "differs: $name"
        status=1
    fi
done
[ "$(ls "$before" | wc -l)" = "$(ls "$after" | wc -l)" ] || { echo "the number of pictures differs"; status=1; }
[ $status = 0 ] && echo "all $(ls "$before" | wc -l) pictures are the same"
exit $status
