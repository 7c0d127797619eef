#!/usr/bin/env bash
# Checks that a configured build folder treats compiler warnings as errors: every compile
# command of its compile_commands.json carries -Werror. CI runs it (through scripts/build.sh
# with BRISKO_WARNINGS_AS_ERRORS=1) so that a build with a warning cannot pass.
#
#   bash scripts/check-warnings-as-errors.sh [build folder]
set -euo pipefail
build=${1:-build}
commands="$build/compile_commands.json"
if [ ! -f "$commands" ]; then
  echo "No $commands: configure the build first (bash scripts/build.sh)." >&2
  exit 2
fi
total=$(grep -c '"command":' "$commands" || true)
strict=$(grep '"command":' "$commands" | grep -c -- ' -Werror' || true)
if [ "$total" = 0 ] || [ "$strict" != "$total" ]; then
  echo "Warnings are not errors in $build: $strict of $total compile commands carry -Werror." >&2
  exit 1
fi
echo "Warnings are errors: all $total compile commands carry -Werror."
