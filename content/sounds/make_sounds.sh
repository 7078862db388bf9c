#!/usr/bin/env bash
# Rebuilds the game's music and seven effect sounds from the recipes below with sox (synth, fades,
# filters, reverb). The .ogg files are committed, so neither the build nor the game needs sox; run this
# only to change a sound:   content/sounds/make_sounds.sh [output-folder]
#
# Everything is 44.1 kHz Ogg Vorbis. The music is 8 bars at 90 BPM in F major (21.33 s) and loops
# without a seam: it is rendered twice in a row, reverb runs over both, and the second pass is kept, so
# its start already holds the reverb and note tails that spill over from its own end.
set -euo pipefail

HERE=$(cd "$(dirname "$0")" && pwd)
OUT=${1:-$HERE}
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
RATE=44100
SOX=(sox -R -q)   # -R: repeatable noise, so a rebuild gives the same files

command -v sox >/dev/null || { echo "make_sounds.sh needs sox" >&2; exit 1; }

calc() { awk "BEGIN { printf \"%.6f\", $* }"; }
int() { awk "BEGIN { printf \"%d\", $* }"; }
tmp() { mktemp --suffix=.wav -p "$WORK" tXXXXXXXX; }

# hz NOTE: frequency of a note name such as A4, C#5 or Bb3 (equal temperament, A4 = 440 Hz).
hz() {
    awk -v n="$1" 'BEGIN {
        split("9 11 0 2 4 5 7", base, " "); l = substr(n, 1, 1); i = index("ABCDEFG", l);
        s = base[i]; rest = substr(n, 2);
        if (substr(rest, 1, 1) == "#") { s++; rest = substr(rest, 2) }
        else if (substr(rest, 1, 1) == "b") { s--; rest = substr(rest, 2) }
        semis = s + 12 * (rest + 0) - 57;
        printf "%.4f", 440 * exp(log(2) * semis / 12) }'
}

# silence OUT SAMPLES
silence() { "${SOX[@]}" -r $RATE -c 1 -n "$1" trim 0 "$2s"; }

# partial OUT TYPE HZ SAMPLES ATTACK_SAMPLES: one tone, soft attack, logarithmic decay to its end.
partial() {
    "${SOX[@]}" -r $RATE -c 1 -n "$1" synth "$4s" "$2" "$3" fade q "$5s" fade l 0 "$4s" "$(($4 - $5))s"
}

# mixw OUT VOL FILE [VOL FILE ...]: weighted mix (no automatic scaling).
mixw() {
    local out=$1
    shift
    local args=()
    while [ $# -gt 0 ]; do
        args+=(-v "$1" "$2")
        shift 2
    done
    if [ ${#args[@]} -eq 2 ]; then "${SOX[@]}" "${args[@]}" "$out"; else "${SOX[@]}" -m "${args[@]}" "$out"; fi
}

# bell OUT NOTE SAMPLES [BRIGHTNESS]: celesta-like tone: fundamental, a soft octave and a faint twelfth.
bell() {
    local f b a=120
    f=$(hz "$2")
    b=${4:-0.25}
    local p1 p2 p3
    p1=$(tmp); p2=$(tmp); p3=$(tmp)
    partial "$p1" sine "$f" "$3" $a
    partial "$p2" sine "$(calc "$f * 2")" "$(int "$3 * 0.6")" $a
    "${SOX[@]}" "$p2" "$p2.pad.wav" pad 0 "$(($3 - $(int "$3 * 0.6")))s"
    partial "$p3" sine "$(calc "$f * 3")" "$(int "$3 * 0.3")" $a
    "${SOX[@]}" "$p3" "$p3.pad.wav" pad 0 "$(($3 - $(int "$3 * 0.3")))s"
    mixw "$1" 0.7 "$p1" "$(calc "$b * 0.7")" "$p2.pad.wav" "$(calc "$b * 0.28")" "$p3.pad.wav"
}

# pad OUT SAMPLES NOTE...: a warm chord, slow swell, filtered triangles with a slight detune.
chordpad() {
    local out=$1 len=$2
    shift 2
    local parts=()
    for note in "$@"; do
        local f t1 t2
        f=$(hz "$note")
        t1=$(tmp); t2=$(tmp)
        "${SOX[@]}" -r $RATE -c 1 -n "$t1" synth "${len}s" triangle "$f"
        "${SOX[@]}" -r $RATE -c 1 -n "$t2" synth "${len}s" sine "$(calc "$f * 1.003")"
        parts+=(0.18 "$t1" 0.12 "$t2")   # four voices stay below full scale
    done
    local raw
    raw=$(tmp)
    mixw "$raw" "${parts[@]}"
    "${SOX[@]}" "$raw" "$out" lowpass 1400 fade h 0.45 "${len}s" 1.1
}

# place LIST FILE START_SAMPLES TOTAL_SAMPLES: put FILE on a silent track of TOTAL samples.
place() {
    local out len
    out=$(tmp)
    len=$(soxi -s "$2")
    "${SOX[@]}" "$2" "$out" pad "$3s" "$(($4 - $3 - len))s"
    echo "$out"
}

finish() { # IN OUT PEAK_DB: normalise the peak, then encode.
    "${SOX[@]}" "$1" -C 4 "$2" gain -n "$3"
}

# ---------------------------------------------------------------- music
BEAT=29400            # 90 BPM
BAR=$((BEAT * 4))
BARS=8
LOOP=$((BAR * BARS))  # 940800 samples = 21.33 s
TOTAL=$((LOOP * 2 + BAR))   # the first pass feeds its tails into the second

CHORDS=("F3 A3 C4" "D3 F3 A3" "Bb2 D3 F3" "C3 E3 G3" "F3 A3 C4" "A2 C3 E3" "Bb2 D3 F3" "C3 E3 G3 Bb3")
ROOTS=(F2 D2 Bb1 C2 F2 A1 Bb1 C2)
FIFTHS=(C3 A2 F2 G2 C3 E2 F2 G2)
# Melody: note:beats per bar, four beats each.
MELODY=("C5:1 A4:1 C5:1 F5:1" "E5:1 D5:1 A4:2" "D5:1 C5:1 Bb4:1 D5:1" "C5:2 G4:2"
        "A4:1 C5:1 F5:1 A5:1" "G5:1 E5:1 C5:2" "D5:1 F5:1 E5:1 D5:1" "C5:1 D5:1 E5:1 G5:1")

tracks=()
for pass in 0 1; do
    for bar in $(seq 0 $((BARS - 1))); do
        start=$((pass * LOOP + bar * BAR))
        # pad: the chord swells over the bar and rings a little into the next
        p=$(tmp)
        # shellcheck disable=SC2086
        chordpad "$p" $((BAR + BEAT)) ${CHORDS[$bar]}
        tracks+=(0.35 "$(place x "$p" $start $TOTAL)")
        # bass: root on beat 1, fifth on beat 3, soft plucked sine
        for half in 0 1; do
            b=$(tmp)
            note=${ROOTS[$bar]}
            [ $half -eq 1 ] && note=${FIFTHS[$bar]}
            partial "$b" sine "$(hz "$note")" $((BEAT * 2)) 300
            tracks+=(0.25 "$(place x "$b" $((start + half * BEAT * 2)) $TOTAL)")
        done
        # melody
        at=$start
        for nb in ${MELODY[$bar]}; do
            note=${nb%%:*}
            beats=${nb##*:}
            m=$(tmp)
            bell "$m" "$note" $((BEAT * beats + BEAT / 2)) 0.3
            tracks+=(0.2 "$(place x "$m" $at $TOTAL)")
            at=$((at + BEAT * beats))
        done
        # sparkle: a high soft bell on the "and" of beat 4 every other bar
        if [ $((bar % 2)) -eq 1 ]; then
            s=$(tmp)
            bell "$s" "$(echo "${MELODY[$bar]}" | awk '{split($1, a, ":"); print a[1]}' | sed 's/[0-9]$//')6" $((BEAT * 2)) 0.15
            tracks+=(0.06 "$(place x "$s" $((start + BEAT * 3 + BEAT / 2)) $TOTAL)")
        fi
        # brush: a very quiet filtered-noise tick on every off-beat
        for beat in 0 1 2 3; do
            h=$(tmp)
            "${SOX[@]}" -r $RATE -c 1 -n "$h" synth 0.06 pinknoise highpass 5000 fade q 0.003 0.06 0.055
            tracks+=(0.03 "$(place x "$h" $((start + beat * BEAT + BEAT / 2)) $TOTAL)")
        done
    done
done

# Mix in groups of 40 so sox keeps a modest number of files open.
group=()
groups=()
count=0
for ((i = 0; i < ${#tracks[@]}; i += 2)); do
    group+=("${tracks[i]}" "${tracks[i + 1]}")
    count=$((count + 1))
    if [ $count -eq 40 ]; then
        g=$(tmp); mixw "$g" "${group[@]}"; groups+=(1 "$g"); group=(); count=0
    fi
done
if [ $count -gt 0 ]; then g=$(tmp); mixw "$g" "${group[@]}"; groups+=(1 "$g"); fi
song=$(tmp)
mixw "$song" "${groups[@]}"
wide=$(tmp)
"${SOX[@]}" "$song" "$wide" gain -4 channels 2 reverb 45 60 80 70 12 -2 highpass 40
loop=$(tmp)
"${SOX[@]}" "$wide" "$loop" trim "${LOOP}s" "${LOOP}s"
finish "$loop" "$OUT/bgm.ogg" -7

# ---------------------------------------------------------------- effects
# reverbed OUT IN REVERBERANCE: a short room tail, long enough not to clip it.
reverbed() {
    local wet
    wet=$(tmp)
    "${SOX[@]}" "$2" "$wet" gain -3 pad 0 0.6 reverb "$3" 50 40 100 0 -4 reverse silence 1 0.005 -66d reverse
    "${SOX[@]}" "$wet" "$1" fade t 0 0 0.04
}

# touch: a soft round tick.
t1=$(tmp); t2=$(tmp); t3=$(tmp)
partial "$t1" sine 1568 3500 40
"${SOX[@]}" -r $RATE -c 1 -n "$t2" synth 0.02 pinknoise lowpass 4000 fade q 0.001 0.02 0.018
mixw "$t3" 0.6 "$t1" 0.15 "$t2"
finish "$t3" "$OUT/touch.ogg" -10

# cardTouch: a wooden "tock" that drops slightly in pitch, like a marimba bar.
c1=$(tmp); c2=$(tmp); c3=$(tmp)
"${SOX[@]}" -r $RATE -c 1 -n "$c1" synth 0.12 sine 990:660 fade q 0.002 0.12 0.115
"${SOX[@]}" -r $RATE -c 1 -n "$c2" synth 0.05 sine 3960 fade q 0.001 0.05 0.048
mixw "$c3" 0.6 "$c1" 0.08 "$c2"
finish "$c3" "$OUT/cardTouch.ogg" -12   # heard on every block press: kept softest

# cardAnswer: a bright two-note chime, G5 then D6 (a rising fifth).
a1=$(tmp); a2=$(tmp); a3=$(tmp); a4=$(tmp)
bell "$a1" G5 26000 0.3
bell "$a2" D6 30000 0.3
"${SOX[@]}" "$a2" "$a3" pad 0.09
"${SOX[@]}" "$a1" "$a1.long.wav" pad 0 0.2
mixw "$a4" 0.8 "$a1.long.wav" 0.8 "$a3"
a5=$(tmp); reverbed "$a5" "$a4" 30
finish "$a5" "$OUT/cardAnswer.ogg" -5

# collecting: a sparkle, a quick rising arpeggio of high bells over a soft shimmer.
parts=()
i=0
for note in C6 E6 G6 C7 E7 G7; do
    b=$(tmp)
    bell "$b" "$note" 18000 0.2
    pb=$(tmp)
    "${SOX[@]}" "$b" "$pb" pad "$((i * 2200))s" "$((5 * 2200 - i * 2200))s"
    parts+=(0.45 "$pb")
    i=$((i + 1))
done
sh=$(tmp)
"${SOX[@]}" -r $RATE -c 1 -n "$sh" synth 0.43 pinknoise highpass 7000 fade h 0.1 0.43 0.3
parts+=(0.06 "$sh")
col=$(tmp); mixw "$col" "${parts[@]}"
col2=$(tmp); reverbed "$col2" "$col" 55
finish "$col2" "$OUT/collecting.ogg" -5

# result: a short fanfare, C5 E5 G5 rising into a held C major chord with a bell on top.
parts=()
i=0
for note in C5 E5 G5; do
    f1=$(tmp); f2=$(tmp)
    "${SOX[@]}" -r $RATE -c 1 -n "$f1" synth 0.16 sawtooth "$(hz $note)" lowpass 2200 fade q 0.01 0.16 0.06
    "${SOX[@]}" "$f1" "$f2" pad "$(calc "$i * 0.13")" "$(calc "1.3 - $i * 0.13")"
    parts+=(0.35 "$f2")
    i=$((i + 1))
done
ch=$(tmp)
"${SOX[@]}" -r $RATE -c 1 -n "$ch" synth 0.9 sawtooth "$(hz C5)" synth 0.9 sawtooth mix "$(hz E5)" \
    synth 0.9 sawtooth mix "$(hz G5)" synth 0.9 sine mix "$(hz C4)" lowpass 2000 fade q 0.02 0.9 0.6
chp=$(tmp); "${SOX[@]}" "$ch" "$chp" pad 0.39 0.17
parts+=(0.22 "$chp")
top=$(tmp); bell "$top" C7 40000 0.2
topp=$(tmp); "${SOX[@]}" "$top" "$topp" pad 0.39 "$(calc "1.46 - 0.39 - 40000 / 44100")"
parts+=(0.3 "$topp")
res=$(tmp); mixw "$res" "${parts[@]}"
res2=$(tmp); reverbed "$res2" "$res" 50
finish "$res2" "$OUT/result.ogg" -5

# coin: two quick metallic clinks, B6 then E7.
k1=$(tmp); k2=$(tmp); k3=$(tmp); k4=$(tmp)
for pair in "$k1 B6 6000" "$k2 E7 14000"; do
    set -- $pair
    s1=$(tmp); s2=$(tmp)
    partial "$s1" square "$(hz "$2")" "$3" 30
    partial "$s2" sine "$(calc "$(hz "$2") * 2.76")" "$(int "$3 / 2")" 30
    "${SOX[@]}" "$s2" "$s2.pad.wav" pad 0 "$(($3 - $(int "$3 / 2")))s"
    mixw "$1.raw.wav" 0.5 "$s1" 0.3 "$s2.pad.wav"
    "${SOX[@]}" "$1.raw.wav" "$1" lowpass 6000
done
"${SOX[@]}" "$k2" "$k3" pad 6000s
"${SOX[@]}" "$k1" "$k1.long.wav" pad 0 14000s
mixw "$k4" 1 "$k1.long.wav" 1 "$k3"
k5=$(tmp); reverbed "$k5" "$k4" 25
finish "$k5" "$OUT/coin.ogg" -6

# unlock: an airy whoosh that swells and fades, then a rising C-G-C chime.
w1=$(tmp); w2=$(tmp); w3=$(tmp); w4=$(tmp)
"${SOX[@]}" -r $RATE -c 1 -n "$w1" synth 0.6 pinknoise bandpass 1500 2o highpass 400 fade h 0.38 0.6 0.22
"${SOX[@]}" -r $RATE -c 1 -n "$w2" synth 0.6 sine 320:1280 fade h 0.38 0.6 0.22
mixw "$w3" 0.8 "$w1" 0.08 "$w2"
"${SOX[@]}" "$w3" "$w4" pad 0 0.9
parts=(0.6 "$w4")
i=0
for note in C6 G6 C7; do
    b=$(tmp); pb=$(tmp)
    bell "$b" "$note" 36000 0.25
    "${SOX[@]}" "$b" "$pb" pad "$(calc "0.32 + $i * 0.11")" "$(calc "0.68 - $i * 0.11 + 1.5 - 36000 / 44100 - 0.5")"
    parts+=(0.4 "$pb")
    i=$((i + 1))
done
un=$(tmp); mixw "$un" "${parts[@]}"
un2=$(tmp); reverbed "$un2" "$un" 55
finish "$un2" "$OUT/unlock.ogg" -5

for f in bgm touch cardTouch cardAnswer collecting result coin unlock; do
    printf '%-11s %6.2f s %7d bytes\n' "$f" "$(soxi -D "$OUT/$f.ogg")" "$(stat -c %s "$OUT/$f.ogg")"
done
