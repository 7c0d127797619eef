#!/usr/bin/env bash
# Starts a program on a virtual display and saves a screenshot of the whole screen.
# Usage: scripts/screenshot.sh <out.png> <seconds to wait> <program> [args...]
# Environment (PROGRAMDATA and so on) passes through; xdotool can drive the window meanwhile
# when SCREENSHOT_KEYS holds an xdotool command line run before the picture is taken.
# SCREENSHOT_SIZE sets the screen (1280x1024 unless given, e.g. 1024x768).
set -euo pipefail
cd "$(dirname "$0")/.."
WITH_SCREEN_TOOLS=1 bash scripts/setup.sh
out=$1; wait_s=$2; shift 2
# Qt wants a private runtime folder and warns at every start where the session has none.
runtime=""
if [ -z "${XDG_RUNTIME_DIR:-}" ]; then
  runtime=$(mktemp -d)
  export XDG_RUNTIME_DIR=$runtime
fi
display=:$((90 + RANDOM % 800))
Xvfb "$display" -screen 0 "${SCREENSHOT_SIZE:-1280x1024}x24" >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$prog" 2>/dev/null || true; kill "$xvfb" 2>/dev/null || true; [ -z "$runtime" ] || rm -rf "$runtime"' EXIT
sleep 1
DISPLAY=$display QT_QPA_PLATFORM=xcb "$@" &
prog=$!
sleep "$wait_s"
if [ -n "${SCREENSHOT_KEYS:-}" ]; then
  DISPLAY=$display bash -c "$SCREENSHOT_KEYS"
  sleep 1
fi
DISPLAY=$display import -window root "$out"
echo "Saved $out"
