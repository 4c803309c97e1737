#!/usr/bin/env bash
# scripts/run FILE... starts the desktop app on every file given, with paths
# taken relative to where it was started. The script runs in a copy of the
# tree whose installer, CMake and app are stand-ins recording what they get.
set -euo pipefail
run_script="$1"
tree="$(mktemp -d)"
trap 'rm -rf "$tree"' EXIT
mkdir -p "$tree/scripts" "$tree/bin" "$tree/build/default/app/gui" "$tree/work"
cp "$run_script" "$tree/scripts/run"
printf '#!/bin/sh\nexit 0\n' > "$tree/scripts/install-deps"
printf '#!/bin/sh\nexit 0\n' > "$tree/bin/cmake"
printf '#!/bin/sh\nfor a in "$@"; do echo "$a"; done > "%s/opened"\n' "$tree" > "$tree/build/default/app/gui/polyfold"
chmod +x "$tree/scripts/run" "$tree/scripts/install-deps" "$tree/bin/cmake" "$tree/build/default/app/gui/polyfold"

cd "$tree/work"
PATH="$tree/bin:$PATH" DISPLAY=:0 "$tree/scripts/run" a.ply2 "with space.off" /abs/c.obj > /dev/null
expected="$tree/work/a.ply2
$tree/work/with space.off
/abs/c.obj"
if [ "$(cat "$tree/opened")" != "$expected" ]; then
    echo "scripts/run opened:"; cat "$tree/opened"
    echo "expected:"; echo "$expected"
    exit 1
fi
