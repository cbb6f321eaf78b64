#!/usr/bin/env bash
# The real program under Xvfb, on a folder an archive could have left: a
# program and, at the name the export proposes for it, a dangling link to
# a file elsewhere. File > Export > All..., Enter on the proposed name: the
# replace question must come before anything is written; No (its default)
# goes back to the save dialog and leaves the link's target uncreated. Then
# Yes replaces the link itself with the export; the target stays absent.
#   export_link_e2e.sh VELDRIN SCREENSHOT
set -euo pipefail
veldrin=$1 shot=$2
source "$(dirname "$0")/x_session.sh"

folder=$session_dir/archive
target=$session_dir/profile
mkdir "$folder"
printf '\0\0x; touch PWNED #\0' >"$folder/evil.exe"
ln -s "$target" "$folder/evil.txt"

start_display 330 339
xdotool mousemove 0 0
start_program "$veldrin" "$folder/evil.exe"

# save_dialog_then_question: File > Export > All..., Enter on the proposed
# name; fails unless the save dialog and then the question over it came.
save_dialog_then_question() {
  xdotool windowfocus --sync "$window" 2>/dev/null || true
  xdotool key alt+f e a
  [ -n "$(wait_for '^Save As$')" ] || { echo "File > Export > All... opened no save dialog"; exit 1; }
  sleep 0.5
  xdotool key Return
  for _ in $(seq 50); do
    [ "$(xdotool search --onlyvisible --name '^Save As$' 2>/dev/null | wc -l)" -ge 2 ] && return 0
    sleep 0.1
  done
  echo "no replace question for the link at the proposed name"
  [ -e "$target" ] && echo "and the link's target was created"
  exit 1
}

save_dialog_then_question
import -window root "$shot"
echo "screenshot: $shot"
[ -e "$target" ] && { echo "the link's target exists while the question is open"; exit 1; }
xdotool key Return   # No, the default
sleep 0.5
xdotool key Escape   # out of the save dialog
wait_gone '^Save As$'
[ -e "$target" ] && { echo "No created the link's target"; exit 1; }
[ -L "$folder/evil.txt" ] || { echo "No changed the link"; exit 1; }
echo "the question came; No left the link and its target alone"

save_dialog_then_question
xdotool key alt+y
wait_gone '^Save As$'
for _ in $(seq 50); do [ "$(xdotool getwindowname "$window")" = "Veldrin - Done" ] && break; sleep 0.1; done
[ -e "$target" ] && { echo "Yes wrote through the link"; exit 1; }
[ ! -L "$folder/evil.txt" ] && [ "$(cat "$folder/evil.txt")" = $'000002\tx; touch PWNED #\r' ] ||
  { echo "Yes did not replace the link with the export"; exit 1; }
echo "Yes replaced the link with the export; its target was not created"
ended_after_escape || { echo "the program still runs after Esc"; exit 1; }
