#!/usr/bin/env bash
# bench/window_bench.sh [--build DIR] [--corpus FILE] [--big FILE] [--pairs N]:
# the real window, DIR/app/veldrin FILE, under an Xvfb of its own (no window
# manager), timed from its start to the caption " - Done":
#   - on the corpus, in turns with GNU strings listing the same file;
#   - on the big file (8 copies of the corpus), in turns with veldrin-scan.
# Each pair is printed, with the ratio of its two times; the target is met
# by the median of those ratios. The caption is seen by bench/wait_caption.py
# from the X server's own events, so no polling delays it. Peak memory is the
# highest of the window's runs; every run is closed with Esc.
#
# DIR (default build/) is configured as a Release build when it is not
# configured yet. The files are made by bench/run.sh (bench/make_corpus.sh).
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
corpus=$root/bench/out/corpus.bin
big=$root/bench/out/corpus-x8.bin
pairs=5
readonly kMinLength=10
readonly kCloseSeconds=10

while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --corpus) corpus=$2; shift 2 ;;
    --big) big=$2; shift 2 ;;
    --pairs) pairs=$2; shift 2 ;;
    -h|--help) sed -n '2,14s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "window_bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac

source "$root/tools/setup.sh"
veldrin_install time xvfb xdotool python3-xlib

veldrin_build "$build" -DCMAKE_BUILD_TYPE=Release --target veldrin veldrin-scan >/dev/null
window=$build/app/veldrin
scan=$build/cli/veldrin-scan
for f in "$corpus" "$big"; do
  [ -f "$f" ] || { echo "window_bench.sh: $f is missing; bench/run.sh makes it" >&2; exit 1; }
done

bench_name=window_bench.sh
bench_fail_log() { cat "$out/window.log" 2>/dev/null || true; }
source "$root/bench/bench_lib.sh"
bench_scratch window-bench
bench_start_xvfb

load=$(cut -d' ' -f1-3 /proc/loadavg)
cat "$corpus" "$big" >/dev/null

# window_run FILE: sets run_us, the time from the program's start to the
# caption " - Done", and run_kib, its peak memory; closes it with Esc.
window_run() {
  local start
  waiter_start ' - Done'
  now_us; start=$now
  QT_QPA_PLATFORM=xcb /usr/bin/time -f %M -o "$out/window.mem" "$window" "$1" </dev/null >"$out/window.log" 2>&1 &
  app=$!
  bench_pids+=("$app")
  waiter_end "a caption ending in \" - Done\""
  run_us=$((seen_us - start))
  local id
  id=$(xdotool search --sync --onlyvisible --name ' - Done$' | head -n 1)
  if timeout "$kCloseSeconds" xdotool windowfocus --sync "$id" 2>/dev/null && xdotool key Escape 2>/dev/null; then
    for _ in $(seq $((kCloseSeconds * 10))); do
      kill -0 "$app" 2>/dev/null || break
      sleep 0.1
    done
  fi
  if kill -0 "$app" 2>/dev/null; then
    kill "$app"; wait "$app" || true
  elif wait "$app"; then
    closed_by_esc=$((closed_by_esc + 1))
  fi
  run_kib=$(tail -n 1 "$out/window.mem")
}

# command_run CMD...: sets run_us for CMD, its output to $out/other.out.
command_run() {
  local start
  now_us; start=$now
  "$@" >"$out/other.out"
  now_us
  run_us=$((now - start))
}

mib() { awk -v k="$1" 'BEGIN { printf "%.1f", k / 1024 }'; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
verdict() { if awk "BEGIN { exit !($1) }"; then echo PASS; else echo FAIL; fi; }

closed_by_esc=0 runs=0 peak_kib=0
# pair_series LABEL FILE OTHER_LABEL CMD...: $pairs pairs of the window on
# FILE and CMD, in turns; prints them and sets ratios (CMD / window, one a line).
pair_series() {
  local label=$1 file=$2 other=$3 i w c
  shift 3
  ratios=""
  echo "$label"
  printf '  %-6s %14s %14s %10s\n' pair "window s" "$other s" ratio
  for ((i = 1; i <= pairs; i++)); do
    window_run "$file"; w=$run_us
    runs=$((runs + 1))
    [ "$run_kib" -gt "$peak_kib" ] && peak_kib=$run_kib
    command_run "$@"; c=$run_us
    r=$(awk -v a="$c" -v b="$w" 'BEGIN { printf "%.2f", a / b }')
    ratios+="$r"$'\n'
    printf '  %-6s %14s %14s %9sx\n' "$i" "$(secs "$w")" "$(secs "$c")" "$r"
  done
}

echo "Window: $window FILE under Xvfb $DISPLAY (1280x800x24, no window manager)"
echo "Load average at the start: $load (other work on the machine slows the timings)"
echo

pair_series "The corpus ($(basename "$corpus")): the window to \" - Done\", and GNU strings" "$corpus" strings \
  sh -c "exec strings -a -n $kMinLength -t x '$corpus' >'$out/strings.out'"
strings_ratio=$(printf '%s' "$ratios" | median)
echo "  median: GNU strings takes ${strings_ratio}x the window's time"
echo

pair_series "The big file ($(basename "$big")): the window to \" - Done\", and veldrin-scan -o" "$big" veldrin-scan \
  "$scan" -n "$kMinLength" "$big" -o "$out/scan.out"
# The ratio the other way round: the window's time over veldrin-scan's.
big_ratio=$(printf '%s' "$ratios" | awk 'NF { print 1 / $1 }' | median)
echo "  median: the window takes $(printf '%.2f' "$big_ratio")x veldrin-scan's time"
echo
echo "Window peak memory, the highest of its $runs runs: $(mib "$peak_kib") MiB"
echo "Closing: Esc ended the program in $closed_by_esc of $runs runs"
echo
echo "Targets"
printf '  %-68s %10s  %s\n' "window on the corpus to \" - Done\" >= 12x as fast as GNU strings" \
  "${strings_ratio}x" "$(verdict "$strings_ratio >= 12")"
printf '  %-68s %10s  %s\n' "window on the big file within 1.5x veldrin-scan's time" \
  "$(printf '%.2f' "$big_ratio")x" "$(verdict "$big_ratio <= 1.5")"
printf '  %-68s %10s  %s\n' "the program ended on Esc in every run" "$closed_by_esc/$runs" \
  "$(verdict "$closed_by_esc == $runs")"
