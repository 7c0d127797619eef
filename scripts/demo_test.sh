#!/usr/bin/env bash
# Checks the build targets of the demo (scripts/demo.sh targets): together they build every
# program and run-time library of the programs' folder and the programs the demo starts, and no
# test or benchmark, so the demo starts as soon as the programs are built.
# Usage: scripts/demo_test.sh <build folder> <ninja>
set -euo pipefail
scripts=$(cd "$(dirname "$0")" && pwd)
build=$1
ninja=$2
mapfile -t targets < <(bash "$scripts/demo.sh" targets)
# What each target builds: the files it depends on directly, as the build file names them.
built=$(for target in "${targets[@]}"; do
  "$ninja" -C "$build" -t query "$target" | sed -n '/^  input:/,/^  outputs:/p' | sed -n 's/^    [|]* *//p'
done)
failed=0
fail() {
  echo "$1" >&2
  failed=1
}
# The programs the demo starts itself, and whatever a whole build put in the programs' folder.
for program in POS Tradepump Crunza DemoShop PdqResponder Backwing Insightdeck Harvester; do
  grep -qxF "bin/$program" <<<"$built" || fail "The demo's targets (${targets[*]}) do not build bin/$program."
done
while read -r file; do
  grep -qxF "bin/$file" <<<"$built" || fail "The demo's targets (${targets[*]}) do not build bin/$file."
done < <(find "$build/bin" -maxdepth 1 -type f -perm -u+x -printf '%f\n')
tests=$(grep -E '^(tests|benchmarks)/' <<<"$built" || true)
[ -z "$tests" ] || fail "The demo's targets (${targets[*]}) build tests or benchmarks: $(head -n 3 <<<"$tests" | paste -sd ' ')"
[ "$failed" = 0 ] && echo "The demo's targets (${targets[*]}) build the $(grep -c '^bin/' <<<"$built") files of the programs' folder and no test."
exit "$failed"
