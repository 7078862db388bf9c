#!/bin/sh
# Starts the game (headless and desktop hosts) on a copy of the shipped content with one level that
# can't be played: it must exit 1, name the file and line on stderr, and leave the data folder empty.
# usage: broken_content_start.sh GAME CONTENT_DIR
game=$1
content=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -rs "$(cd "$content" && pwd)" "$work/content"
stage=stages/English/stage_02.txt
rm "$work/content/$stage"
sed '3s|.*|3 1 AZ A/B 0/0|' "$content/$stage" > "$work/content/$stage"
# The headless host, then the desktop host on SDL's offscreen driver.
for host in --headless ""; do
    rm -rf "$work/data" && mkdir "$work/data"
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
        "$game" $host --run-seconds 0.1 --content "$work/content" --data-dir "$work/data" 2> "$work/stderr"
    code=$?
    cat "$work/stderr"
    [ "$code" -eq 1 ] || { echo "${host:-desktop}: exit $code, expected 1"; exit 1; }
    grep -q "^brimvale: .*stages/English/stage_02.txt line 3 (level 3): an answer uses a letter the grid does not have" \
        "$work/stderr" || { echo "${host:-desktop}: stderr does not name the file and line"; exit 1; }
    [ -z "$(ls -A "$work/data")" ] || { echo "${host:-desktop}: the data folder was written:"; ls -A "$work/data"; exit 1; }
    echo "${host:-desktop}: stopped with the file and line, data folder empty"
done
