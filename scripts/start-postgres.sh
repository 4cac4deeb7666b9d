#!/usr/bin/env bash
# Starts a throw-away PostgreSQL 15 cluster for tests and CI, unless a server
# already answers on the port. Idempotent.
#   NAVRO_PG_DIR   cluster folder (default /tmp/navro-pg)
#   NAVRO_PG_PORT  TCP port on localhost (default 55432)
# The cluster trusts local connections; user "navro" (superuser, password "navro").
# initdb refuses to run as root: as root the cluster belongs to the "postgres" user.
set -euo pipefail

DIR="${NAVRO_PG_DIR:-/tmp/navro-pg}"
PORT="${NAVRO_PG_PORT:-55432}"
BIN="${NAVRO_PG_BIN:-/usr/lib/postgresql/15/bin}"

for tool in initdb pg_ctl pg_isready; do
  if [ ! -x "$BIN/$tool" ]; then
    echo "start-postgres: $BIN/$tool not found (install postgresql-15; see scripts/install-deps.sh)" >&2
    exit 1
  fi
done

as_owner() {
  if [ "$(id -u)" -eq 0 ]; then
    runuser -u postgres -- "$@"
  else
    "$@"
  fi
}

print_facts() {
  echo "PostgreSQL ready: host=localhost port=$PORT user=navro password=navro (cluster $DIR)"
  echo "  export NAVRO_PG_HOST=localhost NAVRO_PG_PORT=$PORT NAVRO_PG_USER=navro NAVRO_PG_PASSWORD=navro"
}

if "$BIN/pg_isready" -q -h localhost -p "$PORT"; then
  print_facts
  exit 0
fi

if [ ! -f "$DIR/PG_VERSION" ]; then
  mkdir -p "$DIR"
  [ "$(id -u)" -eq 0 ] && chown postgres:postgres "$DIR"
  chmod 700 "$DIR"
  pwfile="$(mktemp)"
  echo navro > "$pwfile"
  chmod 644 "$pwfile"
  as_owner "$BIN/initdb" -D "$DIR" -U navro --pwfile="$pwfile" -A trust -E UTF8 --locale=C.UTF-8 >/dev/null
  rm -f "$pwfile"
  cat >> "$DIR/postgresql.conf" <<CONF
listen_addresses = 'localhost'
port = $PORT
unix_socket_directories = '$DIR'
max_connections = 200
fsync = off
synchronous_commit = off
full_page_writes = off
CONF
  cat > "$DIR/pg_hba.conf" <<HBA
local   all all                trust
host    all all 127.0.0.1/32   trust
host    all all ::1/128        trust
HBA
fi

# A cluster whose server died leaves its pid file behind; pg_ctl handles that.
as_owner "$BIN/pg_ctl" -D "$DIR" -l "$DIR/server.log" -w -t 60 start >/dev/null

for _ in $(seq 1 60); do
  if "$BIN/pg_isready" -q -h localhost -p "$PORT"; then
    print_facts
    exit 0
  fi
  sleep 1
done
echo "start-postgres: the server did not become ready; see $DIR/server.log" >&2
exit 1
