#!/usr/bin/env bash
# bench/stress_window.sh [--build DIR] [--file FILE]: the real window, built
# with AddressSanitizer and UndefinedBehaviorSanitizer, on ten million rows
# (the big file of bench/make_big_file.sh), driven by the keyboard under an
# Xvfb of its own: the scan, then End, select all, a Find without a match,
# Export All and a new scan (of the corpus). Prints the time each step took
# and the program's peak memory, and whether the sanitizers said anything.
#
# A step's end is seen from the X server's events (bench/wait_caption.py):
# the caption " - Done", a dialog or a message box coming up. End and select
# all show nothing of their own; they are followed by opening the About box,
# which the window does only once it has handled the keys before, and the
# About box's own opening time (taken first) is subtracted.
#
# DIR (default build-stress/) is configured for this when it is not yet:
# RelWithDebInfo with the sanitizers, no tests. Not a test: it takes minutes.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build-stress
file=$root/bench/out/corpus-x8.bin
readonly kWaitSeconds=600  # for a step

while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --file) file=$2; shift 2 ;;
    -h|--help) sed -n '2,17s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "stress_window.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac

source "$root/tools/setup.sh"
veldrin_install time xvfb xdotool python3-xlib
veldrin_build "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELDRIN_SANITIZE=ON -DVELDRIN_TESTS=OFF \
  -DVELDRIN_BENCH=OFF --target veldrin >/dev/null
[ "$file" = "$root/bench/out/corpus-x8.bin" ] && "$root/bench/make_big_file.sh" "$file"
corpus=$root/bench/out/corpus.bin

bench_name=stress_window.sh
bench_fail_log() { tail -n 40 "$out/window.log" || true; }
source "$root/bench/bench_lib.sh"
bench_scratch stress
bench_start_xvfb

# step NAME SUFFIX KEYS...: presses the keys, waits for a caption ending in
# SUFFIX to come up, and records the time in step_us.
step() {
  local name=$1 suffix=$2 start
  shift 2
  waiter_start --change "$suffix"
  now_us; start=$now
  xdotool key --delay 30 "$@"
  waiter_end "$name"
  step_us=$((seen_us - start))
}
# about: opens the About box (Help > About...) and closes it; about_us is
# the time to its opening.
about() {
  step "the About box" "About Veldrin" alt+h Return
  about_us=$step_us
  xdotool key Escape
  sleep 0.3
}
# type_in TEXT: types into the focused widget.
type_in() { xdotool type --delay 2 "$1"; }

printf '%-44s %10s\n' step seconds
row() { printf '%-44s %10s\n' "$1" "$(secs "$2")"; }

load=$(cut -d' ' -f1-3 /proc/loadavg)
rows_note=""
waiter_start " - Done"
now_us; start=$now
ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS="suppressions=$root/tests/lsan.supp" QT_QPA_PLATFORM=xcb /usr/bin/time -f %M -o "$out/window.mem" \
  "$build/app/veldrin" "$file" </dev/null >"$out/window.log" 2>&1 &
app=$!
bench_pids+=("$app")
waiter_end "the caption \" - Done\""
row "scan of $(basename "$file") to \" - Done\"" $((seen_us - start))
window=$(xdotool search --onlyvisible --name ' - Done$' | head -n 1)
xdotool windowfocus --sync "$window"

about; base_us=$about_us
row "the About box, opened alone (subtracted below)" "$base_us"

xdotool key End
about
row "End (to the last of the rows)" $((about_us - base_us))

xdotool key ctrl+a
about
row "select all (Ctrl+A)" $((about_us - base_us))

step "the Find prompt" "Text to find?" alt+e Return
type_in "zq no such text zq"
step "Find" "veldrin" Return
row "Find without a match, to \"Text Not Found\"" "$step_us"
xdotool key Return
sleep 0.3

step "the save dialog" "Save As" alt+f e a
xdotool key ctrl+a
type_in "$out/export.txt"
step "Export All" " - Done" Return
row "Export All, to \" - Done\"" "$step_us"
exported=$(stat -c %s "$out/export.txt")

step "the open dialog" "Open" alt+f o
xdotool key ctrl+a
type_in "$corpus"
step "the new scan" " - Done" Return
row "new scan of $(basename "$corpus"), to \" - Done\"" "$step_us"

xdotool key Escape
for _ in $(seq 600); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
status=0
wait "$app" || status=$?
echo
echo "Export All wrote $exported bytes; the program ended with status $status after Esc"
echo "Peak memory: $(awk -v k="$(tail -n 1 "$out/window.mem")" 'BEGIN { printf "%.1f", k / 1024 }') MiB (with the sanitizers' own)"
if grep -qE "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/window.log"; then
  echo "The sanitizers reported:"
  grep -E -A 20 "ERROR: (Address|Leak)Sanitizer|runtime error:" "$out/window.log" | head -n 60
else
  echo "The sanitizers reported nothing"
fi
echo "Build: $build (RelWithDebInfo, AddressSanitizer and UndefinedBehaviorSanitizer); load average at the start: $load"
