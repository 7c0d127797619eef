#!/usr/bin/env bash
# Sets up, builds and runs the whole test suite. Database tests always run on SQLite;
# they also run on PostgreSQL when BRISKO_TEST_PGHOST is set (.ci/run sets it, and
# scripts/with-postgres.sh starts a private server for a local run).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh
export QT_QPA_PLATFORM=offscreen
# Database tests are listed per configured database: list them afresh on every run, so a run
# with PostgreSQL never reuses a list made without it.
find build -name '*\[1\]_tests.cmake' -delete
# Which databases the database tests run on.
listed=$(ctest --preset default -N "$@")
echo "Database test cases: $(grep -c '/SQLite' <<<"$listed" || true) on SQLite," \
     "$(grep -c '/PostgreSQL' <<<"$listed" || true) on PostgreSQL"
ctest --preset default -j "$(nproc)" "$@"
