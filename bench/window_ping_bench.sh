#!/usr/bin/env bash
# bench/window_ping_bench.sh [--build DIR] [--big FILE] [--runs N] [--shots DIR]:
# how the real window answers while it works. DIR/app/veldrin runs under an
# Xvfb of its own (no window manager); File > Open scans the big file (4 GiB,
# made by bench/run.sh), and meanwhile the window manager's _NET_WM_PING is
# sent every 0.1 s and each answer timed (tests/x_client.py). Prints every
# answer time of N scans (3 unless told), and their median and slowest.
# With --shots, a window manager (openbox) frames the window, and
# screenshots are taken into DIR during the last scan and during Export All
# of its rows.
set -euo pipefail

root=$(cd "$(dirname "$0")/.." && pwd)
build=build
big=$root/bench/out/corpus-x8.bin
runs=3
shots=""
while [ $# -gt 0 ]; do
  case $1 in
    --build) build=$2; shift 2 ;;
    --big) big=$2; shift 2 ;;
    --runs) runs=$2; shift 2 ;;
    --shots) shots=$2; shift 2 ;;
    -h|--help) sed -n '2,11s/^# \{0,1\}//p' "$0"; exit 0 ;;
    *) echo "window_ping_bench.sh: unknown argument $1" >&2; exit 2 ;;
  esac
done
cd "$root"
case $build in /*) ;; *) build=$root/$build ;; esac
window=$build/app/veldrin
[ -x "$window" ] || { echo "window_ping_bench.sh: $window is missing" >&2; exit 1; }
[ -f "$big" ] || { echo "window_ping_bench.sh: $big is missing; bench/run.sh makes it" >&2; exit 1; }

bench_name=window_ping_bench.sh
source "$root/bench/bench_lib.sh"
bench_scratch window-ping
bench_start_xvfb
if [ -n "$shots" ]; then
  mkdir -p "$shots"
  XDG_CONFIG_HOME=$out openbox >/dev/null 2>&1 &
  bench_pids+=($!)
  for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done
fi
cat "$big" >/dev/null
client() { /usr/bin/python3 "$root/tests/x_client.py" "$@"; }
caption() { xdotool getwindowname "$1" 2>/dev/null || true; }
# wait_caption ID SUFFIX: waits up to 60 s for the caption of window ID to end in SUFFIX.
wait_caption() {
  for _ in $(seq 600); do [[ "$(caption "$1")" == *"$2" ]] && return 0; sleep 0.1; done
  bench_fail "the caption did not come to '$2'"
}
# dialog_path TITLE PATH: types PATH into the file dialog named TITLE and confirms.
dialog_path() {
  local dialog
  dialog=$(xdotool search --sync --onlyvisible --name "^$1" | head -n 1)
  xdotool windowfocus --sync "$dialog" 2>/dev/null || true
  xdotool type --delay 5 "$2"
  xdotool key Return
}

echo "Window: $window under Xvfb $DISPLAY; file: $big ($(stat -c %s "$big") bytes)"
echo "Load average at the start: $(cut -d' ' -f1-3 /proc/loadavg)"
all=""
for ((i = 1; i <= runs; i++)); do
  QT_QPA_PLATFORM=xcb "$window" </dev/null >"$out/window.log" 2>&1 &
  app=$!
  bench_pids+=("$app")
  id=$(xdotool search --sync --onlyvisible --name '^Veldrin$' | head -n 1)
  xdotool windowfocus --sync "$id" 2>/dev/null || true
  xdotool key alt+f o
  dialog_path Open "$big"
  wait_caption "$id" " - Scanning"
  if [ -n "$shots" ] && [ "$i" -eq "$runs" ]; then
    (sleep 1; import -window root "$shots/scan.png") &
  fi
  client ping "$id" " - Scanning" | tee "$out/ping" | sed 's/^/  /'
  all+=$(sed -n 's/^ping answered in \([0-9.]*\) s.*/\1/p' "$out/ping")$'\n'
  wait_caption "$id" " - Done"
  if [ -n "$shots" ] && [ "$i" -eq "$runs" ]; then
    xdotool windowfocus --sync "$id" 2>/dev/null || true
    xdotool key alt+f e a
    dialog_path Save "$out/all.txt"
    wait_caption "$id" " - Saving data to text file"
    sleep 0.3
    import -window root "$shots/export.png"
    client ping "$id" " - Saving data to text file" | sed 's/^/  export: /'
    wait_caption "$id" " - Done"
  fi
  client close "$id"
  wait "$app" || true
done
printf '%s' "$all" | awk 'NF' | sort -g | awk '{ v[NR] = $1 } END {
  printf "%d answers; median %.3f s, slowest %.3f s\n", NR, (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2, v[NR] }'
