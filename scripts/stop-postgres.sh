#!/usr/bin/env bash
# Stops the throw-away PostgreSQL cluster of start-postgres.sh.
#   NAVRO_PG_DIR   cluster folder (default /tmp/navro-pg)
#   --remove       also deletes the cluster folder
set -euo pipefail

DIR="${NAVRO_PG_DIR:-/tmp/navro-pg}"
BIN="${NAVRO_PG_BIN:-/usr/lib/postgresql/15/bin}"

if [ ! -f "$DIR/PG_VERSION" ]; then
  echo "stop-postgres: no cluster in $DIR"
  exit 0
fi
if [ -f "$DIR/postmaster.pid" ]; then
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$BIN/pg_ctl" -D "$DIR" -m fast -w stop >/dev/null || true
  else
    "$BIN/pg_ctl" -D "$DIR" -m fast -w stop >/dev/null || true
  fi
fi
if [ "${1:-}" = "--remove" ]; then
  rm -rf "$DIR"
fi
echo "stop-postgres: stopped ($DIR)"
