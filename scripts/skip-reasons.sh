#!/usr/bin/env bash
# Lists the test cases a CTest run skipped, each with the reason its GTEST_SKIP gave, from the
# run's log (build/Testing/Temporary/LastTest.log). Fails when a skip gives no reason, and when
# the log holds no test result at all (a listing, or a run that matched no test).
# Usage: scripts/skip-reasons.sh [log]
# Without a log it takes the last run's of the folder it is started in (the build folder, where
# ctest runs) or else of the checkout's build/.
set -euo pipefail
if [ $# -ge 1 ]; then
  log=$1
elif [ -f Testing/Temporary/LastTest.log ]; then
  log=Testing/Temporary/LastTest.log
else
  log="$(dirname "$0")/../build/Testing/Temporary/LastTest.log"
fi
if [ ! -f "$log" ]; then
  echo "No test log at $log: run the tests first (bash scripts/test.sh, or ctest in build/)." >&2
  exit 2
fi
awk '
  /^[0-9]+\/[0-9]+ Test: / { run++; test = $0; sub(/^[0-9]+\/[0-9]+ Test: /, "", test); sub(/  # GetParam\(\) = .*/, "", test); next }
  / Skipped$/ { reading = 1; reason = ""; next }
  reading && /^\[  SKIPPED \]/ {
    reading = 0; skipped++
    if (reason == "") { reason = "(no reason given)"; bare++ }
    lines[skipped] = "  " test ": " reason
    next
  }
  reading && NF { reason = (reason == "" ? $0 : reason " " $0) }
  END {
    if (run == 0) {
      print "No test results in " FILENAME ": it is the log of a run that ran no test." > "/dev/stderr"
      exit 2
    }
    if (skipped == 0) { print "No test case skipped (" run " run)."; exit 0 }
    print skipped " test case(s) skipped:"
    for (i = 1; i <= skipped; i++) print lines[i]
    if (bare > 0) { print bare " skip(s) without a reason: write GTEST_SKIP() << \"why\""; exit 1 }
  }
' "$log"
