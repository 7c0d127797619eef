#!/usr/bin/env bash
# Runs a command with a private PostgreSQL server: installs the server when missing,
# starts a throw-away cluster as the postgres system user (never as root) on a local port,
# creates the test role and database (C collation) and exports BRISKO_TEST_PG* for the command.
# Usage: scripts/with-postgres.sh <command> [args...]
# The command runs in the caller's folder (`cd build && bash ../scripts/with-postgres.sh ctest`).
set -euo pipefail
WITH_POSTGRES=1 bash "$(dirname "$0")/setup.sh"

PGBIN=$(ls -d /usr/lib/postgresql/*/bin | sort -V | tail -n 1)
# The first free local port from 55432 on, so that several runs can each have their own server.
free_port() {
  local port=55432
  while (exec 3<>"/dev/tcp/127.0.0.1/$port") 2>/dev/null || [ -e "/tmp/.brisko-pg-port-$port" ]; do
    port=$((port + 1))
  done
  echo "$port"
}
PORT=$(free_port)
touch "/tmp/.brisko-pg-port-$PORT"
PGROOT=$(mktemp -d /tmp/brisko-pg.XXXXXX)
# The server runs as the postgres system user, never as root: root switches with runuser,
# any other user with sudo.
if [ "$(id -u)" -eq 0 ]; then
  as_root() { "$@"; }
  as_postgres() { runuser -u postgres -- "$@"; }
else
  as_root() { sudo "$@"; }
  as_postgres() { sudo -u postgres -- "$@"; }
fi
as_root chown postgres:postgres "$PGROOT"

cleanup() { as_postgres "$PGBIN/pg_ctl" -D "$PGROOT/data" -m fast stop >/dev/null 2>&1 || true; as_root rm -rf "$PGROOT"; rm -f "/tmp/.brisko-pg-port-$PORT"; }
trap cleanup EXIT

as_postgres "$PGBIN/initdb" -D "$PGROOT/data" -U postgres --locale=C -E UTF8 --auth-local=trust --auth-host=scram-sha-256 >/dev/null
as_postgres "$PGBIN/pg_ctl" -D "$PGROOT/data" -l "$PGROOT/server.log" -w \
  -o "-p $PORT -k $PGROOT -c listen_addresses=127.0.0.1 -c fsync=off -c max_connections=200" start >/dev/null

PASSWORD=brisko-test
as_postgres "$PGBIN/psql" -h "$PGROOT" -p "$PORT" -U postgres -q -v ON_ERROR_STOP=1 \
  -c "CREATE ROLE brisko LOGIN CREATEDB PASSWORD '$PASSWORD'" \
  -c "CREATE DATABASE brisko_test OWNER brisko TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE 'C' LC_CTYPE 'C'"

export BRISKO_TEST_PGHOST=127.0.0.1
export BRISKO_TEST_PGPORT=$PORT
export BRISKO_TEST_PGUSER=brisko
export BRISKO_TEST_PGPASSWORD=$PASSWORD
export BRISKO_TEST_PGDATABASE=brisko_test
echo "PostgreSQL test server on 127.0.0.1:$PORT"
"$@"
