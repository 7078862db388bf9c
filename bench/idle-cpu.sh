#!/usr/bin/env bash
# CPU use of the game idling on the stage select in a desktop window, focused and unfocused.
# Starts its own virtual display (Xvfb, no GPU: Mesa's software GL is what SDL finds), a fresh data
# folder per run, waits for the stage select, then counts the process's utime+stime over a window.
#
#   bench/idle-cpu.sh [--runs N] [--seconds S] [--settle S] [--content DIR] [--shot FILE.png] [BINARY]
#
# Prints each run and the medians, in percent of one core, and the X server's CPU meanwhile (the
# cost of showing the frames, which the game's own numbers leave out). Needs xvfb, xdotool and imagemagick
# (for --shot). The machine may be busy with builds: take the medians of several runs.
set -euo pipefail

here=$(cd "$(dirname "$0")/.." && pwd)
binary="$here/build/release/brimvale"
content="$here/content"
runs=3
seconds=10
settle=9
shot=""
while [ $# -gt 0 ]; do
  case "$1" in
    --runs) runs=$2; shift 2 ;;
    --seconds) seconds=$2; shift 2 ;;
    --settle) settle=$2; shift 2 ;;
    --content) content=$2; shift 2 ;;
    --shot) shot=$2; shift 2 ;;
    *) binary=$1; shift ;;
  esac
done
for tool in Xvfb xdotool; do
  command -v "$tool" >/dev/null || { echo "idle-cpu: $tool is missing (scripts/deps.sh)" >&2; exit 1; }
done

# A display number nobody uses.
display=""
for n in $(seq 70 120); do
  if [ ! -e "/tmp/.X$n-lock" ] && [ ! -e "/tmp/.X11-unix/X$n" ]; then display=$n; break; fi
done
[ -n "$display" ] || { echo "idle-cpu: no free display" >&2; exit 1; }
Xvfb ":$display" -screen 0 1280x1024x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
game=""
work=$(mktemp -d /tmp/idle-cpu.XXXXXX)
cleanup() {
  [ -n "$game" ] && kill "$game" 2>/dev/null && wait "$game" 2>/dev/null
  kill "$xvfb" 2>/dev/null && wait "$xvfb" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
export DISPLAY=":$display"
for _ in $(seq 50); do xdotool getmouselocation >/dev/null 2>&1 && break; sleep 0.1; done

ticks=$(getconf CLK_TCK)
# utime + stime of a process, in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
# Percent of one core the game used over $seconds, and the X server's for showing its frames.
measure() {
  local a b xa xb
  a=$(cpu "$1")
  xa=$(cpu "$xvfb")
  sleep "$seconds"
  b=$(cpu "$1")
  xb=$(cpu "$xvfb")
  awk -v d=$((b - a)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf "%.1f", 100 * d / t / s }'
  awk -v d=$((xb - xa)) -v t="$ticks" -v s="$seconds" 'BEGIN { printf " %.1f", 100 * d / t / s }'
}
median() { sort -g | awk '{v[NR] = $1} END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

root=$(xdotool search --maxdepth 0 --name '' 2>/dev/null | head -1 || true)
[ -n "$root" ] || root=$(xwininfo -root | awk '/Window id:/ {print $4}')
focused=()
unfocused=()
xfocused=()
xunfocused=()
for run in $(seq "$runs"); do
  mkdir -p "$work/data$run"
  "$binary" --data-dir "$work/data$run" --content "$content" >"$work/log$run" 2>&1 &
  game=$!
  window=$(timeout 20 xdotool search --sync --pid "$game" --name Brimvale | head -1)
  xdotool windowfocus --sync "$window" 2>/dev/null || xdotool windowfocus "$window"
  sleep "$settle"
  if [ "$run" -eq 1 ]; then
    # Which drawing the window got: the game's own word for it, or else whether Mesa's GL driver
    # is in the process.
    gl=$(grep -m1 'window renderer:' "$work/log$run" || true)
    if [ -z "$gl" ]; then
      if grep -q -E 'swrast_dri|libgallium|kms_swrast' "/proc/$game/maps"; then gl="GL, Mesa's driver loaded"; else gl="no GL driver loaded"; fi
    fi
    [ -n "$shot" ] && command -v import >/dev/null && import -window root "$shot"
  fi
  read -r f fx <<<"$(measure "$game")"
  # Focus away to the root window: the game's window gets FocusOut as if another were clicked.
  xdotool windowfocus "$root" 2>/dev/null || true
  sleep 1
  read -r u ux <<<"$(measure "$game")"
  echo "run $run: focused $f %, unfocused $u % of a core (X server meanwhile: $fx %, $ux %)"
  focused+=("$f")
  unfocused+=("$u")
  xfocused+=("$fx")
  xunfocused+=("$ux")
  kill "$game"
  wait "$game" 2>/dev/null || true
  game=""
done
echo "renderer: ${gl#window renderer: }"
echo "median of $runs (${seconds} s each, stage select): focused $(printf '%s\n' "${focused[@]}" | median) %, unfocused $(printf '%s\n' "${unfocused[@]}" | median) % of a core"
echo "the X server meanwhile: focused $(printf '%s\n' "${xfocused[@]}" | median) %, unfocused $(printf '%s\n' "${xunfocused[@]}" | median) %"
