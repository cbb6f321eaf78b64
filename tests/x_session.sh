# What the end-to-end tests share, sourced by them: a display of their own
# under Xvfb, the program on it, and waiting for its windows. Everything
# started here ends when the test's shell exits.

session_pids=()
session_dir=$(mktemp -d)  # scratch space of the test
trap 'for pid in "${session_pids[@]}"; do kill "$pid" 2>/dev/null || true; done; rm -rf "$session_dir"' EXIT

# start_display: starts Xvfb on a free display number and exports DISPLAY.
# Xvfb picks the number itself (-displayfd), taking its lock as it does, so
# that tests started at the same moment never share a display.
start_display() {
  local number=$session_dir/display-number
  # -noreset: else Xvfb starts afresh whenever its last client leaves, as
  # each xdotool call does, and refuses the program meanwhile.
  Xvfb -displayfd 3 -noreset -screen 0 1280x800x24 -nolisten tcp 3>"$number" >/dev/null 2>&1 &
  session_pids+=($!)
  for _ in $(seq 100); do [ -s "$number" ] && break; sleep 0.05; done
  [ -s "$number" ] || { echo "Xvfb did not start"; exit 1; }
  DISPLAY=":$(head -n 1 "$number")"
  export DISPLAY
  for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# start_program VELDRIN ARGS...: starts the program on the display (app is
# its process id) and waits until its caption ends in " - Done" (window is
# its window id).
start_program() {
  env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb "$@" </dev/null &
  app=$!
  session_pids+=("$app")
  window=""
  for _ in $(seq 300); do
    window=$(xdotool search --name ' - Done$' 2>/dev/null | head -n 1 || true)
    [ -n "$window" ] && break
    kill -0 "$app" 2>/dev/null || { echo "the program ended early"; exit 1; }
    sleep 0.1
  done
  [ -n "$window" ] || { echo "no window with a caption ending in ' - Done'"; exit 1; }
  echo "caption: $(xdotool getwindowname "$window")"
}

# wait_for NAME: the id of a visible window named NAME (a regular
# expression), waiting up to 5 s; empty when none came.
wait_for() {
  local id=""
  for _ in $(seq 50); do
    id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [ -n "$id" ] && break
    sleep 0.1
  done
  echo "$id"
}

# wait_gone NAME: waits up to 5 s until no visible window is named NAME.
wait_gone() {
  for _ in $(seq 50); do
    xdotool search --onlyvisible --name "$1" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
}

# ended_after_escape: presses Esc and answers whether the program ended
# within 10 s.
ended_after_escape() {
  xdotool key Escape
  for _ in $(seq 100); do
    if ! kill -0 "$app" 2>/dev/null; then
      wait "$app" || true
      return 0
    fi
    sleep 0.1
  done
  return 1
}
