#!/usr/bin/env bash
# The whole test suite on SQLite and on a private PostgreSQL server.
set -euo pipefail
cd "$(dirname "$0")/.."
exec bash scripts/with-postgres.sh bash scripts/test.sh "$@"
