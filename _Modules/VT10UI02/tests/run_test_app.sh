#!/bin/sh
# Starts the dialog library's test application the way a developer does,
# "rundll32 VT10UI02,test", under a virtual X server with the sdl display
# backend; waits until its dialog is mapped, presses Escape in it, and
# checks that the process then ends in time with exit code 0.  The dialog's
# window caption is the application's name ("VT10UI02"); "Test Dialog" is
# painted in its title bar.  77 (skipped) when xvfb-run is missing.
# usage: run_test_app.sh <rundll32>
set -u
rundll32="$1"
if ! command -v xvfb-run >/dev/null 2>&1; then
    echo "xvfb-run is not installed: skipped" >&2
    exit 77
fi
if [ "${TEST_APP_INSIDE:-}" != 1 ]; then
    TEST_APP_INSIDE=1 exec xvfb-run -a -s "-screen 0 1024x768x24" sh "$0" "$rundll32"
fi

CVDESK_DISPLAY=sdl "$rundll32" VT10UI02,test &
pid=$!
window=$(timeout 30 xdotool search --sync --onlyvisible --name '^VT10UI02$' | head -n 1)
if [ -z "$window" ]; then
    echo "the test dialog was not mapped within 30 s" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
echo "test dialog mapped as window $window" >&2
# Without a window manager the keyboard goes where the focus is put.
xdotool windowfocus --sync "$window"
sleep 0.3
xdotool key Escape

i=0
while kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
    sleep 0.1
    i=$((i + 1))
done
if kill -0 "$pid" 2>/dev/null; then
    echo "the test application did not end within 10 s of Escape" >&2
    kill "$pid" 2>/dev/null
    wait "$pid"
    exit 1
fi
wait "$pid"
status=$?
echo "the test application ended with exit code $status" >&2
exit $status
