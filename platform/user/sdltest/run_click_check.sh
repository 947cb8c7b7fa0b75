#!/bin/sh
# Runs the click check program under a virtual X server with the sdl display
# backend, clicks the button it reports through the X server, and passes the
# program's exit status on.  77 (skipped) when xvfb-run or xdotool is missing.
# With "clipboard" after the program, runs its clipboard check instead.
# usage: run_click_check.sh <program> [clipboard]
set -u
program="$1"
mode="${2:-}"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "xvfb-run or xdotool is not installed: skipped" >&2
    exit 77
fi
if [ "${CLICK_CHECK_INSIDE:-}" != 1 ]; then
    CLICK_CHECK_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$program" "$mode"
fi
if [ "$mode" = clipboard ]; then
    CVDESK_DISPLAY=sdl exec "$program" clipboard
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
CVDESK_DISPLAY=sdl "$program" >"$out" &
pid=$!
line=""
i=0
while [ $i -lt 150 ]; do
    line=$(grep '^BUTTON ' "$out" || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
done
if [ -z "$line" ]; then
    echo "the program did not report its button" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
set -- $line
echo "clicking at $2,$3" >&2
xdotool mousemove --sync "$2" "$3"
sleep 0.3
xdotool click 1
wait "$pid"
status=$?
cat "$out"
exit $status
