#!/usr/bin/env bash
# The real program's --help and --version: printed to standard output with
# exit status 0, without a display; a write error gives 1. A file named
# --help still opens, as ./--help, under Xvfb.
#   options_e2e.sh VELDRIN VERSION
set -euo pipefail
veldrin=$1 version=$2
source "$(dirname "$0")/x_session.sh"

failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# No display at all: the answer must not need one.
run_headless() { env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM=xcb timeout 10 "$veldrin" "$@"; }

status=0
run_headless --help >"$session_dir/help.out" 2>"$session_dir/help.err" || status=$?
[ "$status" -eq 0 ] || fail "--help exited with $status: $(cat "$session_dir/help.err")"
head -n 1 "$session_dir/help.out" | grep -qx 'Usage: veldrin \[FILE\]' || fail "--help printed: $(head -c 300 "$session_dir/help.out")"
grep -q -- '--version' "$session_dir/help.out" || fail "--help does not name --version"
[ ! -s "$session_dir/help.err" ] || fail "--help wrote to standard error: $(cat "$session_dir/help.err")"

status=0
out=$(run_headless --version 2>&1) || status=$?
[ "$status" -eq 0 ] || fail "--version exited with $status: $out"
[ "$out" = "veldrin $version" ] || fail "--version printed '$out'"

status=0
run_headless --help >/dev/full 2>/dev/null || status=$?
[ "$status" -eq 1 ] || fail "--help into a full disk exited with $status"

# A file named --help, given as ./--help, is scanned.
start_display 191 230
mkdir "$session_dir/files"
printf 'a file named like an option\n' >"$session_dir/files/--help"
cd "$session_dir/files"
start_program "$veldrin" ./--help
ended_after_escape || fail "the program still runs after Esc"
echo "./--help was scanned"

[ "$failures" -eq 0 ]
