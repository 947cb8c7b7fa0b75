#!/bin/sh
# Runs a check program under a virtual X server (no window manager) with the
# sdl display backend and does what it asks through the X server: each line
# "DO <xdotool arguments>" it prints is run as xdotool, and the number of
# lines done is written into the file named by XDOTOOL_STEPS_DONE, so that
# the program knows when its input has been given.  Passes the program's
# exit status on, or 1 when the program wrote anything to its standard
# error (a library talking on the terminal); 77 (skipped) when xvfb-run or
# xdotool is missing.
# usage: run_xdotool_steps.sh <program>
set -u
program="$1"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xdotool >/dev/null 2>&1; then
    echo "xvfb-run or xdotool is not installed: skipped" >&2
    exit 77
fi
if [ "${XDOTOOL_STEPS_INSIDE:-}" != 1 ]; then
    XDOTOOL_STEPS_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$program"
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
out="$work/out"
XDOTOOL_STEPS_DONE="$work/done"
export XDOTOOL_STEPS_DONE
echo 0 >"$XDOTOOL_STEPS_DONE"
CVDESK_DISPLAY=sdl "$program" >"$out" 2>"$work/err" &
pid=$!
done=0
while kill -0 "$pid" 2>/dev/null; do
    count=$(grep -c '^DO ' "$out" 2>/dev/null || true)
    while [ "$done" -lt "$count" ]; do
        done=$((done + 1))
        step=$(grep '^DO ' "$out" | sed -n "${done}p" | cut -c4-)
        echo "xdotool $step" >&2
        sleep 0.3
        # shellcheck disable=SC2086
        xdotool $step
        sleep 0.2
        echo "$done" >"$XDOTOOL_STEPS_DONE"
    done
    sleep 0.1
done
wait "$pid"
status=$?
grep -v '^DO ' "$out"
if [ -s "$work/err" ]; then
    echo "the program wrote to its standard error:" >&2
    cat "$work/err" >&2
    [ "$status" -eq 0 ] && status=1
fi
exit $status
