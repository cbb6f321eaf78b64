#!/usr/bin/env bash
# Starts the real program on a Wayland compositor of its own (weston), as on
# GNOME or KDE today: Qt picks its Wayland plugin by itself, with no X11
# display to fall back on. It must open the file and reach " - Done"; Find
# without match must show "Text Not Found" as a dialog with a title bar,
# placed by the compositor beside the window; Esc must end the program; and
# nothing may come on its standard error. Takes a screenshot of the box.
#   wayland_e2e.sh VELDRIN FILE SCREENSHOT
#
# weston runs in a window of the test's own Xvfb: its keyboard is then
# xdotool's (a headless weston has no input device to press Esc with). The
# program never sees that display.
set -euo pipefail
veldrin=$1 file=$2 shot=$3
source "$(dirname "$0")/x_session.sh"

fail() {
  echo "FAIL: $*"
  [ -s "$session_dir/stderr" ] && { echo "the program's standard error:"; cat "$session_dir/stderr"; }
  exit 1
}

start_display
export XDG_RUNTIME_DIR=$session_dir/runtime
mkdir -m 0700 "$XDG_RUNTIME_DIR"
socket=veldrin-test
log=$session_dir/weston.log
# The protocol log ("proto") shows the windows' titles and parents; --debug
# lets weston-screenshooter take a picture.
weston --backend=x11-backend.so --use-pixman --width=1024 --height=700 --idle-time=0 --debug -l proto \
  --socket="$socket" >"$log" 2>&1 &
session_pids+=($!)
for _ in $(seq 100); do [ -S "$XDG_RUNTIME_DIR/$socket" ] && break; sleep 0.1; done
[ -S "$XDG_RUNTIME_DIR/$socket" ] || fail "weston did not start: $(tail -5 "$log")"
# The keyboard goes where the pointer is: on weston's window.
xdotool mousemove 1000 680

# titled TEXT: waits up to 10 s until a window of the program is titled TEXT
# (a regular expression); answers the line of the log that says so.
titled() {
  local line=""
  for _ in $(seq 100); do
    line=$(grep -E "rq xdg_toplevel@[0-9]+\.set_title\(\"$1\"\)" "$log" | tail -n 1 || true)
    [ -n "$line" ] && break
    sleep 0.1
  done
  echo "$line"
}

# keyboard_after LINE: waits up to 5 s until, after line LINE of the log,
# weston gives one of the program's surfaces the keyboard; keys pressed
# before that are lost.
keyboard_after() {
  for _ in $(seq 50); do
    logged_after "$1" 'ev wl_keyboard@[0-9]*\.enter(' && return 0
    sleep 0.1
  done
  return 1
}
log_lines() { wc -l <"$log"; }
# logged_after LINE PATTERN: whether a line after line LINE of the log
# matches PATTERN. (grep reads to the end: with pipefail, an early exit
# would fail the pipe.)
logged_after() { tail -n +"$1" "$log" | grep -c -- "$2" >/dev/null; }

# In the sanitizer build, no leak check here: Qt unloads its Wayland plugin
# before the check runs, which can then not name the plugin's leftovers to
# leave them out. The X11 runs check for leaks.
env -u DISPLAY -u QT_QPA_PLATFORM XDG_SESSION_TYPE=wayland WAYLAND_DISPLAY="$socket" \
  ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" \
  "$veldrin" "$file" </dev/null 2>"$session_dir/stderr" &
app=$!
session_pids+=("$app")
[ -n "$(titled 'Veldrin - Done')" ] || fail "no window titled 'Veldrin - Done' on weston"
keyboard_after 1 || fail "the window never got the keyboard"
echo "on Wayland: the window reached ' - Done'"

# popup MODIFIER KEY: opens a pop-up menu with MODIFIER+KEY, held down until
# the menu is there (weston lets a menu take the keyboard only for the
# latest key event, and a release would come first on a loaded machine),
# and waits up to 5 s for it; answers whether it came.
popup() {
  local before
  before=$(log_lines)
  xdotool keydown "$1" keydown "$2"
  for _ in $(seq 50); do
    logged_after "$before" 'get_popup(' && break
    sleep 0.1
  done
  sleep 0.2
  xdotool keyup "$2" keyup "$1"
  logged_after "$before" 'get_popup(' || return 1
  ! logged_after "$before" 'popup_done()'
}

# Find without match: the box is a dialog of the window (a toplevel with the
# window as its parent) and Qt draws its title bar (a decoration).
sleep 0.5
popup alt e || fail "Alt+E opened no menu"
sleep 0.3
xdotool key Return
prompt=$(titled 'Text to find\?')
[ -n "$prompt" ] || fail "Edit > Find did not open the prompt"
keyboard_after "$(grep -nF "$prompt" "$log" | tail -n 1 | cut -d: -f1)" || fail "the prompt never got the keyboard"
sleep 0.2
xdotool type "no such text anywhere"
xdotool key Return
box=$(titled 'veldrin')
[ -n "$box" ] || fail "no message box for a Find without match"
box_toplevel=$(sed -n 's/.*rq \(xdg_toplevel@[0-9]*\)\.set_title.*/\1/p' <<<"$box")
grep -qE "rq $box_toplevel\.set_parent\(xdg_toplevel@[0-9]+\)" "$log" ||
  fail "the box is not a dialog of the window (no parent for $box_toplevel)"
echo "the box is a dialog of the window"
# Its content has a fixed size (its least and greatest size); the window
# around it is taller by the title bar Qt draws, and wider by the frame.
box_surface=$(sed -n "s/.*rq \(xdg_surface@[0-9]*\)\.get_toplevel(new id $box_toplevel).*/\1/p" "$log" | head -n 1)
content=$(sed -n "s/.*rq $box_toplevel\.set_min_size(\([0-9]*\), \([0-9]*\)).*/\1 \2/p" "$log" | tail -n 1)
for _ in $(seq 50); do
  frame=$(sed -n "s/.*rq $box_surface\.set_window_geometry([-0-9]*, [-0-9]*, \([0-9]*\), \([0-9]*\)).*/\1 \2/p" "$log" | tail -n 1)
  [ -n "$frame" ] && break
  sleep 0.1
done
read -r cx_content cy_content <<<"$content"
read -r cx_frame cy_frame <<<"$frame"
[ "$cy_frame" -ge $((cy_content + 16)) ] && [ "$cx_frame" -gt "$cx_content" ] ||
  fail "the box has no title bar: its window is $cx_frame x $cy_frame, its content $cx_content x $cy_content"
echo "the box has a title bar: its window is $cx_frame x $cy_frame around content of $cx_content x $cy_content"
sleep 0.5
(cd "$session_dir" && WAYLAND_DISPLAY="$socket" weston-screenshooter >/dev/null 2>&1) || true
picture=$(ls "$session_dir"/wayland-screenshot-*.png 2>/dev/null | head -n 1 || true)
[ -n "$picture" ] || fail "weston-screenshooter took no picture"
cp "$picture" "$shot"
echo "screenshot: $shot"
xdotool key Return
for _ in $(seq 50); do grep -q "rq $box_toplevel\.destroy()" "$log" && break; sleep 0.1; done
grep -q "rq $box_toplevel\.destroy()" "$log" || fail "Enter did not close the box"
# weston hands the keyboard back to the window once the box has faded out.
closed_at=$(grep -n "rq $box_toplevel\.destroy()" "$log" | head -n 1 | cut -d: -f1)
keyboard_after "$closed_at" || fail "the window did not get the keyboard back"
sleep 0.2

xdotool key Escape
for _ in $(seq 100); do kill -0 "$app" 2>/dev/null || break; sleep 0.1; done
kill -0 "$app" 2>/dev/null && fail "the program still runs after Esc"
wait "$app" || true
echo "the program ended after Esc"
[ -s "$session_dir/stderr" ] && fail "the program wrote to its standard error"
echo "nothing on standard error"
