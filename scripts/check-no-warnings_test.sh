#!/usr/bin/env bash
# The warning check fails on a compiler's warning line and passes a clean build's output.
set -uo pipefail
check="$(dirname "$0")/check-no-warnings.sh"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
printf '[1/2] Building CXX object a.o\n../a.cpp:14:24: warning: loop variable creates a copy [-Wrange-loop-construct]\n' >"$dir/warned"
printf '[1/2] Building CXX object a.o\n[2/2] Linking CXX executable bin/POS\n' >"$dir/clean"
if bash "$check" "$dir/warned" 2>/dev/null; then echo "a warning passed the check"; exit 1; fi
if ! bash "$check" "$dir/clean" >/dev/null; then echo "a clean build failed the check"; exit 1; fi
if bash "$check" "$dir/missing" 2>/dev/null; then echo "a missing output passed the check"; exit 1; fi
echo "ok"
