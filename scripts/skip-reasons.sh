#!/usr/bin/env bash
# Lists the test cases a CTest run skipped, each with the reason its GTEST_SKIP gave, from the
# run's log (build/Testing/Temporary/LastTest.log). Fails when a skip gives no reason.
# Usage: scripts/skip-reasons.sh [log]
set -euo pipefail
log=${1:-build/Testing/Temporary/LastTest.log}
[ -f "$log" ] || exit 0
awk '
  /^[0-9]+\/[0-9]+ Test: / { test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); sub(/  # GetParam\(\) = .*/, "", test); next }
  / Skipped$/ { reading = 1; reason = ""; next }
  reading && /^\[  SKIPPED \]/ {
    reading = 0; skipped++
    if (reason == "") { reason = "(no reason given)"; bare++ }
    lines[skipped] = "  " test ": " reason
    next
  }
  reading && NF { reason = (reason == "" ? $0 : reason " " $0) }
  END {
    if (skipped == 0) exit 0
    print skipped " test case(s) skipped:"
    for (i = 1; i <= skipped; i++) print lines[i]
    if (bare > 0) { print bare " skip(s) without a reason: write GTEST_SKIP() << \"why\""; exit 1 }
  }
' "$log"
