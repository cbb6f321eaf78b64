#!/usr/bin/env bash
# Starts the real program under Xvfb, without a window manager, with a file;
# waits for its caption to end in " - Done" and takes a screenshot; End,
# pressed at once, must reach the list and scroll it. The
# window tells the window manager its class, its icon's 32 x 32 and 16 x 16
# images, and an icon name: its caption. Then, by
# the keyboard alone: a Find without match, whose message box comes up
# centred over the window and is closed,
# after which the keyboard must still reach the window (Alt+O opens the
# prompt); Esc closes the prompt; F10 and Enter open the File menu, two Esc
# close it; then Esc ends the program.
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
box=$(wait_for '^veldrin$')
[ -n "$box" ] || { echo "no message box for a Find without match"; exit 1; }
# Centred over the window, as the dialogs are; no frames here.
eval "$(xdotool getwindowgeometry --shell "$window" | sed 's/^/main_/')"
eval "$(xdotool getwindowgeometry --shell "$box" | sed 's/^/box_/')"
want_x=$(((main_X + main_X + main_WIDTH) / 2 - box_WIDTH / 2))
want_y=$(((main_Y + main_Y + main_HEIGHT) / 2 - box_HEIGHT / 2))
if [ "$box_X" -ne "$want_x" ] || [ "$box_Y" -ne "$want_y" ]; then
  echo "the message box is at $box_X,$box_Y, centred over the window it is at $want_x,$want_y"
  exit 1
fi
import -window root "${shot%.png}-box.png"
echo "the message box is centred over the window at $box_X,$box_Y: ${shot%.png}-box.png"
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

# F10 selects File without opening it: Enter then opens the File menu
# instead of ending the program; Esc closes the menu, Esc leaves the bar.
shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
xdotool key F10 Return
sleep 0.5
import -window root "${shot%.png}-f10.png"
if [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -le "$shown" ] || ! kill -0 "$app" 2>/dev/null; then
  echo "F10 and Enter did not open the File menu"
  exit 1
fi
xdotool key Escape Escape
sleep 0.3
echo "F10 and Enter opened the File menu: ${shot%.png}-f10.png"
ended_after_escape || { echo "the program still runs after Esc"; exit 1; }
echo "the program ended after Esc"
