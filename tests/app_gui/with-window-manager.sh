#!/bin/sh
# Runs a command under openbox on the current X display (xvfb-run gives one),
# so that new windows get a desktop's focus handling. Exits 77 (skipped)
# when openbox is not installed.
command -v openbox >/dev/null 2>&1 || { echo "openbox is not installed: skipped"; exit 77; }
openbox --sm-disable >/dev/null 2>&1 &
manager=$!
sleep 1
"$@"
status=$?
kill "$manager" 2>/dev/null
exit "$status"
