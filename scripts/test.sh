#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Database tests always run on SQLite;
# they also run on PostgreSQL when BRISKO_TEST_PGHOST is set (scripts/with-postgres.sh starts a
# private server, as scripts/test-all.sh and .ci/run do) and are skipped there otherwise.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Database tests are listed on both databases whatever the environment; without the PostgreSQL
# settings their PostgreSQL cases are skipped with the reason.
listed=$(ctest --preset default -N "$@")
# The counts the README and docs/PERFORMANCE.md quote: every case, and the database cases.
echo "Test cases: $(grep -c '^ *Test *#' <<<"$listed" || true)"
echo "Database test cases: $(grep -c '/SQLite' <<<"$listed" || true) on SQLite," \
     "$(grep -c '/PostgreSQL' <<<"$listed" || true) on PostgreSQL"
status=0
ctest --preset default -j "$(nproc)" "$@" || status=$?
# CTest counts skipped cases without their reason; the reasons are in the run's log.
bash scripts/skip-reasons.sh build/Testing/Temporary/LastTest.log
exit "$status"
