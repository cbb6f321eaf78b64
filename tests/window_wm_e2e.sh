#!/usr/bin/env bash
# Starts the real program under Xvfb with a window manager (openbox) and a
# file, and checks what only a window manager shows: the window and the
# About box are centred by their frames, title bar included; the About box,
# a message box and the Open dialog, which have no minimize box, stay on
# screen with their owner when the window manager is asked to minimise them;
# Move and Size
# of the window's own system menu (opened from the free part of the menu
# bar) move and resize it by the keyboard; the window cannot be made smaller
# than its title bar and menu need. Takes screenshots on the way.
#   window_wm_e2e.sh VELDRIN FILE SCREENSHOT
set -euo pipefail
veldrin=$1 file=$2 shot=$3

source "$(dirname "$0")/x_session.sh"

start_display
# With a configuration of its own (none), so that the user's does not count.
XDG_CONFIG_HOME=$session_dir openbox >/dev/null 2>&1 &
session_pids+=($!)
for _ in $(seq 100); do xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' && break; sleep 0.1; done

start_program "$veldrin" "$file"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
pass() { echo "ok: $*"; }

# client ID: the window's client area, "X Y WIDTH HEIGHT", on the screen.
client() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $4} /Absolute upper-left Y/ {y = $4}
                           /Width:/ {w = $2} /Height:/ {h = $2} END {print x, y, w, h}'
}

# frame ID: the window's outer frame, "LEFT TOP WIDTH HEIGHT", on the screen.
frame() {
  local x y w h extents
  read -r x y w h < <(client "$1")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS | sed -n 's/.*= //p' | tr -d ',')
  read -r l r t b <<<"${extents:-0 0 0 0}"
  echo $((x - l)) $((y - t)) $((w + l + r)) $((h + t + b))
}

# centred WHAT ID LEFT TOP WIDTH HEIGHT: checks that the frame of window ID
# is centred on that rectangle and moved back inside the work area, by the
# platform's rule.
read -r area_x area_y area_w area_h < <(xprop -root _NET_WORKAREA | sed -n 's/.*= //p' | tr -d ',' | cut -d' ' -f1-4)
place() {  # place CENTRE_FIRST CENTRE_LENGTH AREA_FIRST AREA_LENGTH LENGTH
  local first=$((($1 + $1 + $2) / 2 - $5 / 2))
  if [ "$first" -lt "$3" ]; then first=$3; elif [ $((first + $5)) -gt $(($3 + $4)) ]; then first=$(($3 + $4 - $5)); fi
  echo "$first"
}
centred() {
  local what=$1 fx fy fw fh
  read -r fx fy fw fh < <(frame "$2")
  local want_x want_y
  want_x=$(place "$3" "$5" "$area_x" "$area_w" "$fw")
  want_y=$(place "$4" "$6" "$area_y" "$area_h" "$fh")
  if [ "$fx" -eq "$want_x" ] && [ "$fy" -eq "$want_y" ]; then
    pass "$what: frame ${fw}x$fh at $fx,$fy"
  else
    fail "$what: frame ${fw}x$fh at $fx,$fy, centred it is at $want_x,$want_y"
  fi
}

sleep 0.5
import -window root "$shot"
echo "screenshot: $shot"
centred "the window on the work area" "$window" "$area_x" "$area_y" "$area_w" "$area_h"

# system_menu_item KEY: opens the window's system menu with a right click on
# the menu bar beside its items, and chooses the item with that mnemonic;
# then gives the window manager a second to take over.
system_menu_item() {
  local x y w h shown
  read -r x y w h < <(client "$window")
  shown=$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)
  xdotool mousemove $((x + w / 2 + 20)) $((y + 8)) click 3
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --pid "$app" 2>/dev/null | wc -l)" -gt "$shown" ] && break
    sleep 0.1
  done
  xdotool key "$1"
  sleep 1
}

# stays_on_screen WHAT ID: asks the window manager to minimise the window
# ID, which has an owner and no minimize box of its own: it and the main
# window must stay on screen (a screenshot is named after WHAT). Then activates
# it again.
stays_on_screen() {
  xdotool windowminimize "$2"
  sleep 1
  import -window root "${shot%.png}-minimised-${1// /-}.png"
  if xwininfo -id "$2" | grep -q IsViewable && xwininfo -id "$window" | grep -q IsViewable; then
    pass "$1 and the window stay on screen when $1 is minimised"
  else
    fail "minimising $1 left it shown: $(xwininfo -id "$2" | grep -c IsViewable), the window: $(xwininfo -id "$window" | grep -c IsViewable)"
    xdotool windowactivate "$window" 2>/dev/null || true
  fi
  xdotool windowactivate --sync "$2" 2>/dev/null || true
}

# The About box from the system menu, centred over the window's frame.
system_menu_item a
about=$(wait_for '^About Veldrin$')
if [ -n "$about" ]; then
  read -r mx my mw mh < <(frame "$window")
  centred "the About box over the window" "$about" "$mx" "$my" "$mw" "$mh"
  stays_on_screen "the About box" "$about"
  xdotool key Escape
  wait_gone '^About Veldrin$'
else
  fail "the system menu's About did not open the About box"
fi

# A message box ("Text Not Found", captioned with the program's name) and
# the Open dialog come back with the window when minimised.
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+e Return
if [ -n "$(wait_for '^Text to find\?$')" ]; then
  xdotool type "no such text anywhere"
  xdotool key Return
fi
box=$(wait_for '^veldrin$')
if [ -n "$box" ]; then
  read -r mx my mw mh < <(frame "$window")
  centred "the message box over the window" "$box" "$mx" "$my" "$mw" "$mh"
  stays_on_screen "the message box" "$box"
  xdotool key Return
  wait_gone '^veldrin$'
else
  fail "no message box for a Find without match"
fi
xdotool windowactivate --sync "$window" 2>/dev/null || true
xdotool key alt+f Return
open=$(wait_for '^Open$')
if [ -n "$open" ]; then
  stays_on_screen "the Open dialog" "$open"
  xdotool key Escape
  wait_gone '^Open$'
else
  fail "File > Open did not open the Open dialog"
fi

# Move: the arrow keys move the window, Enter ends.
read -r x0 y0 w0 h0 < <(client "$window")
system_menu_item m
xdotool key Right Right Right Down Return
sleep 0.5
read -r x1 y1 w1 h1 < <(client "$window")
if [ "$x1" -gt "$x0" ] && [ "$y1" -gt "$y0" ] && [ "$w1" -eq "$w0" ] && [ "$h1" -eq "$h0" ]; then
  pass "Move moved the window from $x0,$y0 to $x1,$y1"
else
  fail "Move: the window went from $x0,$y0 ${w0}x$h0 to $x1,$y1 ${w1}x$h1"
fi

# Size: the arrow keys pull the right and the bottom edge.
system_menu_item s
xdotool key Right Right Right Down Down Return
sleep 0.5
read -r x2 y2 w2 h2 < <(client "$window")
if [ "$w2" -gt "$w1" ] && [ "$h2" -gt "$h1" ]; then
  pass "Size made the window ${w2}x$h2 from ${w1}x$h1"
else
  fail "Size: the window went from ${w1}x$h1 to ${w2}x$h2"
fi

# The frame dragged to nothing stops at the platform's minimum: the title
# bar's buttons and the menu bar stay usable.
xdotool windowsize "$window" 1 1
sleep 0.5
read -r x3 y3 w3 h3 < <(client "$window")
import -window root "${shot%.png}-smallest.png"
if [ "$w3" -ge 100 ] && [ "$h3" -ge 15 ]; then
  pass "the smallest window is ${w3}x$h3: ${shot%.png}-smallest.png"
else
  fail "the window could be made ${w3}x$h3"
fi

ended_after_escape || fail "the program still runs after Esc"
[ "$failures" -eq 0 ]
