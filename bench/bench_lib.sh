# What the benchmark scripts share, sourced by them: a scratch folder, an
# Xvfb of their own, and a waiter for a window caption. A script sets
# bench_name first (for messages), and may define bench_fail_log to show
# more when a step fails.

# bench_scratch KIND: makes the scratch folder out, in memory (tmpfs) where
# there is one: a disk's write-back would time the machine's disk, not the
# programs. scratch is where it is; everything in it goes at the end.
bench_scratch() {
  scratch=${TMPDIR:-/tmp}
  [ -d /dev/shm ] && [ -w /dev/shm ] && scratch=/dev/shm
  out=$(mktemp -d "$scratch/veldrin-$1.XXXXXX")
  bench_pids=()
  trap 'for pid in "${bench_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$out"' EXIT
  trap 'exit 1' INT TERM HUP
}

bench_fail() {
  echo "$bench_name: $1" >&2
  if declare -F bench_fail_log >/dev/null; then bench_fail_log >&2; fi
  exit 1
}

# bench_start_xvfb: an Xvfb on a display it picks itself (it writes the
# number once it listens); exports DISPLAY. -noreset: else it starts afresh
# whenever its last client leaves.
bench_start_xvfb() {
  Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$out/display" >"$out/xvfb.log" 2>&1 &
  bench_pids+=($!)
  for _ in $(seq 100); do [ -s "$out/display" ] && break; sleep 0.1; done
  [ -s "$out/display" ] || bench_fail "Xvfb did not start: $(cat "$out/xvfb.log")"
  export DISPLAY=:$(head -n 1 "$out/display")
}

now_us() { now=${EPOCHREALTIME/[.,]/}; }

# waiter_start [--change] SUFFIX: starts bench/wait_caption.py, before the
# action that leads to the caption, and waits until it listens.
waiter_start() {
  : >"$out/waiter"
  timeout "${kWaitSeconds:-60}" /usr/bin/python3 "$root/bench/wait_caption.py" "$@" >"$out/waiter" 2>&1 &
  waiter=$!
  for _ in $(seq 100); do grep -qx ready "$out/waiter" && return 0; sleep 0.05; done
  bench_fail "the caption waiter did not start: $(cat "$out/waiter")"
}
# waiter_end WHAT: waits for the waiter; seen_us is when it saw the caption.
waiter_end() {
  wait "$waiter" || bench_fail "$1 did not come within ${kWaitSeconds:-60} s"
  local seen
  seen=$(sed -n 2p "$out/waiter")
  seen_us=${seen/./}
}

secs() { awk -v us="$1" 'BEGIN { printf "%.3f", us / 1e6 }'; }
