#!/bin/sh
# Runs the typing check program under a virtual X server with the sdl
# display backend: clicks the control it reports through the X server, types
# "Müller" there, and passes the program's exit status on.  77 (skipped) when
# xvfb-run or xdotool is missing.
# usage: run_typing_check.sh <program> [<png path>]
set -u
program="$1"
png="${2:-}"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "xvfb-run or xdotool is not installed: skipped" >&2
    exit 77
fi
if [ "${TYPING_CHECK_INSIDE:-}" != 1 ]; then
    TYPING_CHECK_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$program" "$png"
fi

out=$(mktemp)
trap 'rm -f "$out"' EXIT
if [ -n "$png" ]; then
    CVDESK_DISPLAY=sdl "$program" "$png" >"$out" &
else
    CVDESK_DISPLAY=sdl "$program" >"$out" &
fi
pid=$!
line=""
i=0
while [ $i -lt 150 ]; do
    line=$(grep '^CONTROL ' "$out" || true)
    [ -n "$line" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
    i=$((i + 1))
done
if [ -z "$line" ]; then
    echo "the program did not report its control" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    cat "$out"
    exit 1
fi
set -- $line
echo "clicking at $2,$3 and typing" >&2
xdotool mousemove --sync "$2" "$3"
sleep 0.3
xdotool click 1
sleep 0.3
xdotool type --delay 60 "Müller"
wait "$pid"
status=$?
cat "$out"
exit $status
