#!/bin/sh
# Runs a command on an X server of its own whose screen has 8 bits per pixel, a palette
# display (Wine then reports SIZEPALETTE 256 and RC_PALETTE). The Wine session of the
# other tests goes on; only this command's process uses the other display.
# Usage: on_palette_display.sh <command> [args...]
set -eu

dir=$(mktemp -d)
Xvfb -displayfd 5 -screen 0 1280x1024x8 -nolisten tcp 5>"$dir/display" 2>"$dir/log" &
server=$!
trap 'kill $server 2>/dev/null || true; rm -rf "$dir"' EXIT

tries=0
while [ ! -s "$dir/display" ] && [ $tries -lt 200 ]; do
    sleep 0.05
    tries=$((tries + 1))
done
if [ ! -s "$dir/display" ]; then
    echo "the 8-bit X server did not start:" >&2
    cat "$dir/log" >&2
    exit 1
fi

status=0
DISPLAY=:$(cat "$dir/display") "$@" || status=$?
exit $status
