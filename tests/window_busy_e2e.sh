#!/usr/bin/env bash
# Starts the real program under Xvfb, without a window manager, with a
# private session bus, and scans a file through File > Open whose reads are
# slow, as from a network share (the slow_read shim). While the scan runs:
# the window answers the window manager's ping within 0.5 s with its caption
# at " - Scanning"; keys typed (Alt+E, Enter: Edit > Find), a dropped file
# and the close box wait for the scan and then take effect, in order; the
# taskbar's progress on the bus rises to 1 and is then hidden. Takes a
# screenshot during the scan. Then the same file named on the command line:
# the window shows, centred, during the start-up scan.
#   window_busy_e2e.sh VELDRIN SLOW_READ_SHIM SCREENSHOT
set -euo pipefail
veldrin=$1 shim=$2 shot=$3
here=$(dirname "$0")
source "$here/x_session.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

start_display 191 240
# A session bus of the test's own, and a listener on it for the launcher
# entry's updates.
dbus-daemon --session --nofork --nopidfile --print-address=3 3>"$session_dir/bus" >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 100); do [ -s "$session_dir/bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS=$(head -n 1 "$session_dir/bus")
dbus-monitor --address "$DBUS_SESSION_BUS_ADDRESS" "type='signal',interface='com.canonical.Unity.LauncherEntry'" \
  >"$session_dir/monitor" 2>&1 &
session_pids+=($!)

# 64 MiB of text lines; each 1 MiB read takes 100 ms longer: several
# seconds of scanning on any machine.
big=$session_dir/big.log
head -c $((64 << 20)) < <(yes 'a line of text as a log file has it, 0123456789') >"$big"

xdotool mousemove 0 0
# In the sanitizer build the shim is loaded before the sanitizer's runtime,
# which it then accepts.
asan_options=${ASAN_OPTIONS:+$ASAN_OPTIONS:}verify_asan_link_order=0
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb LD_PRELOAD="$shim" ASAN_OPTIONS="$asan_options" SLOW_READ_FILE="$big" SLOW_READ_MS=100 \
  "$veldrin" </dev/null &
app=$!
session_pids+=("$app")
window=$(wait_for '^Veldrin$')
[ -n "$window" ] || { echo "the window did not come"; exit 1; }

# open_big: File > Open, the big file; waits until the scan runs.
open_big() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f o
  local dialog
  dialog=$(wait_for '^Open')
  [ -n "$dialog" ] || { echo "File > Open did not open the dialog"; exit 1; }
  # Keys typed before the dialog has the keyboard would be lost (a slow,
  # sanitized build shows it late).
  for _ in $(seq 100); do
    [ "$(xdotool getwindowfocus -f 2>/dev/null)" = "$dialog" ] && break
    sleep 0.05
  done
  xdotool type --delay 5 "$big"
  xdotool key Return
  for _ in $(seq 200); do
    [[ "$(xdotool getwindowname "$window")" == *" - Scanning" ]] && return 0
    sleep 0.05
  done
  echo "the scan did not start; the caption is '$(xdotool getwindowname "$window")'"; exit 1
}

# The first scan: Edit > Find by the keyboard, and a drop of a file that
# cannot be opened; both wait for the scan.
open_big
sleep 0.3
xdotool key alt+e Return
/usr/bin/python3 "$here/x_client.py" drop "$window" "$session_dir/missing.bin" || fail "the window did not take a drop during the scan"
sleep 0.5
import -window root "$shot"
echo "screenshot during the scan: $shot"
xdotool search --onlyvisible --name '^Text to find\?$' >/dev/null 2>&1 && fail "Edit > Find opened during the scan"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Veldrin - Scanning" ] || fail "the drop or the keys changed the caption during the scan to '$caption'"
if /usr/bin/python3 "$here/x_client.py" ping "$window" " - Scanning" 0.5; then
  pass "the window answered its pings during the scan within 0.5 s"
else
  fail "the window did not answer its pings during the scan within 0.5 s"
fi
# After it: the drop's scan, which cannot open its file, and the prompt.
prompt=$(wait_for '^Text to find\?$')
[ -n "$prompt" ] && pass "Alt+E, Enter typed during the scan opened Find after it" ||
  fail "Alt+E, Enter typed during the scan did not open Find after it"
caption=$(xdotool getwindowname "$window")
[ "$caption" = "Veldrin - Unable to open filel" ] && pass "the file dropped during the scan was scanned after it" ||
  fail "after the scan the caption is '$caption', not the dropped file's"
xdotool key Escape
wait_gone '^Text to find\?$'
sleep 0.5  # the last updates on the bus
cp "$session_dir/monitor" "$session_dir/first_scan"

# The second scan: the close box waits for it.
open_big
sleep 0.3
/usr/bin/python3 "$here/x_client.py" close "$window"
sleep 0.3
if kill -0 "$app" 2>/dev/null && [[ "$(xdotool getwindowname "$window")" == *" - Scanning" ]]; then
  pass "the close box during the scan waited"
else
  fail "the close box during the scan ended the scan or the program"
fi
for _ in $(seq 300); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the close box did not end the program after the scan" || pass "then the program ended"

# A start-up scan: the window is on the screen during it, centred, with
# the caption " - Scanning"; it stays where it is.
env -u QT_QPA_PLATFORM QT_QPA_PLATFORM=xcb LD_PRELOAD="$shim" ASAN_OPTIONS="$asan_options" SLOW_READ_FILE="$big" SLOW_READ_MS=100 \
  "$veldrin" "$big" </dev/null &
app=$!
session_pids+=("$app")
window=$(wait_for ' - Scanning$')
# geometry ID: the window's client area, "X Y WIDTH HEIGHT", on the screen.
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}
if [ -n "$window" ]; then
  read -r x y w h < <(geometry "$window")
  screen=$(xdpyinfo | awk '/dimensions:/ {print $2}')
  want_x=$((${screen%x*} / 2 - w / 2)) want_y=$((${screen#*x} / 2 - h / 2))
  [ "$x" -eq "$want_x" ] && [ "$y" -eq "$want_y" ] && pass "the start-up scan runs with the window shown, centred at $x,$y" ||
    fail "during the start-up scan the window is at $x,$y, centred it is at $want_x,$want_y"
  for _ in $(seq 300); do [ "$(xdotool getwindowname "$window")" = "Veldrin - Done" ] && break; sleep 0.1; done
  read -r x2 y2 w2 h2 < <(geometry "$window")
  [ "$x2,$y2" = "$x,$y" ] && pass "after the start-up scan the window is where it was" ||
    fail "after the start-up scan the window moved from $x,$y to $x2,$y2"
else
  fail "no window on the screen with the caption ' - Scanning' during the start-up scan"
fi
kill "$app"

# The bus saw the first scan's progress rise to 1, then hidden.
monitor=$session_dir/first_scan
progress=$(grep -A1 '"progress"$' "$monitor" | grep -o 'double [0-9.e+-]*' | awk '{print $2}' | tr '\n' ' ')
hidden=$(grep -A1 '"progress-visible"' "$monitor" | grep -o 'boolean [a-z]*' | tail -n 1)
echo "launcher entry during the first scan: progress $progress; visible at the end: $hidden"
grep -q '"application://veldrin.desktop"' "$monitor" || fail "no update for application://veldrin.desktop"
if python3 - "$progress" <<'PY'
import sys
values = [float(v) for v in sys.argv[1].split()]
rising = len(values) >= 3 and all(a <= b for a, b in zip(values, values[1:]))
sys.exit(0 if rising and values[-1] == 1.0 and 0 < values[0] < 1 else 1)
PY
then
  pass "the progress rose to 1"
else
  fail "the progress did not rise to 1: $progress"
fi
[ "$hidden" = "boolean false" ] && pass "then the progress was hidden" || fail "the progress was not hidden at the end"
[ "$failures" -eq 0 ]
