#!/usr/bin/env bash
# Starts the real program under Xvfb on a private session bus with its own
# accessibility bus, as a screen reader finds it, and checks over AT-SPI what
# accessibility_check.py checks: roles and names, the whole menu bar, the
# announced caption, and the selection: made before the screen reader
# looked, after Find, Shift+Down and Ctrl+A.
# Esc then ends the program. Writes the accessible tree after Find.
#   accessibility_e2e.sh VELDRIN TREE_DUMP
set -euo pipefail
veldrin=$1 tree=$2
here=$(dirname "$0")
source "$here/x_session.sh"

start_display
xdotool mousemove 0 0

# A session bus of the test's own, and the accessibility bus on it. Both end
# with the test (the launcher takes its bus and registry along).
bus=$session_dir/session-bus
dbus-daemon --session --nofork --nopidfile --address="unix:path=$bus" >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 100); do [ -S "$bus" ] && break; sleep 0.05; done
export DBUS_SESSION_BUS_ADDRESS="unix:path=$bus"
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
session_pids=($! "${session_pids[@]}")
for _ in $(seq 100); do
  dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress >/dev/null 2>&1 && break
  sleep 0.05
done
# What a desktop sets when a screen reader runs: applications then join the
# accessibility bus. (Qt reads it at start-up only.)
dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.freedesktop.DBus.Properties.Set \
  string:org.a11y.Status string:IsEnabled variant:boolean:true >/dev/null

# 30 rows; rows 3, 17 and 18 hold the text looked for, in other letter cases.
file=$session_dir/rows.bin
for i in $(seq 0 29); do
  case $i in
    3) printf 'row %02d holds a NeedLe inside\0' "$i" ;;
    17 | 18) printf 'row %02d: needle, needle\0' "$i" ;;
    *) printf 'row %02d of plain text\0' "$i" ;;
  esac
done >"$file"

start_program "$veldrin" "$file" 2>"$session_dir/stderr"
# Every row selected before the screen reader looks at the list.
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key ctrl+a
sleep 0.3

/usr/bin/python3 "$here/accessibility_check.py" "$file" 30 3,17,18 needle "$tree" || {
  [ -s "$session_dir/stderr" ] && { echo "the program's standard error:"; cat "$session_dir/stderr"; }
  exit 1
}
echo "accessible tree after Find: $tree"
xdotool search --name ' - Done$' windowfocus --sync 2>/dev/null || true
ended_after_escape || { echo "the program still runs after Esc"; exit 1; }
echo "the program ended after Esc"
