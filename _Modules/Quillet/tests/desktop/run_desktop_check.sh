#!/bin/sh
# Runs a desktop check program of the rich-text control under a virtual X
# server with the sdl display backend and passes its exit status on.  77
# (skipped) when xvfb-run or xclip is missing.
# usage: run_desktop_check.sh <program>
set -u
program="$1"
if ! command -v xvfb-run >/dev/null 2>&1 || ! command -v xclip >/dev/null 2>&1; then
    echo "xvfb-run or xclip is not installed: skipped" >&2
    exit 77
fi
CVDESK_DISPLAY=sdl exec xvfb-run -a -s "-screen 0 1024x768x24" "$program"
