#!/usr/bin/env bash
# Starts the real program under Xvfb, without a window manager, with a file;
# waits for its caption to end in " - Done" and takes a screenshot; End,
# pressed at once, must reach the list and scroll it. The
# window tells the window manager its class, its icon's 32 x 32 and 16 x 16
# images, and an icon name: its caption. Then, by
# the keyboard alone: a Find without match, whose message box is closed,
# after which the keyboard must still reach the window (Alt+O opens the
# prompt); Esc closes the prompt and then the program.
#   window_e2e.sh VELDRIN FILE SCREENSHOT
set -euo pipefail
veldrin=$1 file=$2 shot=$3
source "$(dirname "$0")/x_session.sh"

start_display
# The pointer off where the window comes: no focus follows it there.
xdotool mousemove 0 0
start_program "$veldrin" "$file"
sleep 0.5
import -window root "$shot"
echo "screenshot: $shot"

# The list has the keyboard from the start: End scrolls it to its last row.
eval "$(xdotool getwindowgeometry --shell "$window")"
list_area="${WIDTH}x$((HEIGHT / 2))+$X+$((Y + HEIGHT / 2))"
import -window root -crop "$list_area" "$session_dir/before.png"
xdotool key End
sleep 0.5
import -window root -crop "$list_area" "$session_dir/after.png"
if [ "$(compare -metric AE "$session_dir/before.png" "$session_dir/after.png" null: 2>&1 || true)" = 0 ]; then
  echo "End changed nothing: the keyboard did not reach the list when the window opened"
  exit 1
fi
echo "End, pressed as the window opened, scrolled the list"

class=$(xprop -id "$window" WM_CLASS | sed -n 's/.*= //p')
[ "$class" = '"veldrin", "Veldrin"' ] || { echo "WM_CLASS is $class"; exit 1; }
icons=$(xprop -id "$window" _NET_WM_ICON | grep -o 'Icon ([0-9]* x [0-9]*)' | sort | tr '\n' ' ')
[ "$icons" = "Icon (16 x 16) Icon (32 x 32) " ] || { echo "_NET_WM_ICON holds: $icons"; exit 1; }
caption=$(xdotool getwindowname "$window")
icon_name=$(xprop -id "$window" _NET_WM_ICON_NAME | sed -n 's/.*= "\(.*\)"$/\1/p')
[ "$icon_name" = "$caption" ] || { echo "the icon name is '$icon_name', the caption '$caption'"; exit 1; }
echo "WM_CLASS $class, _NET_WM_ICON: $icons, icon name: $icon_name"

# No window manager runs here: give the window the focus directly, and keep
# the pointer off it, so that no focus follows the pointer.
xdotool mousemove 0 0
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key alt+e Return
[ -n "$(wait_for '^Text to find\?$')" ] || { echo "Edit > Find did not open the prompt"; exit 1; }
xdotool type "no such text anywhere"
xdotool key Return
[ -n "$(wait_for '^veldrin$')" ] || { echo "no message box for a Find without match"; exit 1; }
xdotool key Return
wait_gone '^veldrin$'
xdotool key alt+o Return
if [ -z "$(wait_for '^The minimum number of alpha chars to consider a word\?$')" ]; then
  echo "after the message box closed, the keyboard did not reach the window"
  exit 1
fi
echo "after the message box, Alt+O opened the prompt"
xdotool key Escape
wait_gone '^The minimum'
ended_after_escape || { echo "the program still runs after Esc"; exit 1; }
echo "the program ended after Esc"
