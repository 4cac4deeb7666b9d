#!/usr/bin/env bash
# Creates a fresh ERP database with the schema and the demo data, dropping an
# existing one of the same name first.
#
#   scripts/create-test-db.sh fb [FILE]   Firebird, embedded (default FILE: build/dados/NAVRO_TEST.FDB)
#   scripts/create-test-db.sh pg [NAME]   PostgreSQL (default NAME: navro_test)
#   scripts/create-test-db.sh all         both, with the default names
#
# PostgreSQL is reached with NAVRO_PG_HOST, NAVRO_PG_PORT, NAVRO_PG_USER and
# NAVRO_PG_PASSWORD (defaults localhost, 55432, navro, navro: the server that
# scripts/start-postgres.sh runs). NAVRO_DBSETUP_NO_DEMO=1 leaves the demo data out.
# The tool is taken from NAVRO_BUILD_DIR (default build) and built when missing.
set -euo pipefail
cd "$(dirname "$0")/.."

BUILD_DIR=${NAVRO_BUILD_DIR:-build}
DBSETUP="$BUILD_DIR/navro_dbsetup"
DEMO=(--demo)
if [ "${NAVRO_DBSETUP_NO_DEMO:-0}" = "1" ]; then DEMO=(); fi

usage() {
  sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
}

build_tool() {
  if [ ! -x "$DBSETUP" ]; then
    cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=${CMAKE_BUILD_TYPE:-Release} >/dev/null
    cmake --build "$BUILD_DIR" --target navro_dbsetup -j2
  fi
}

create_fb() {
  local file=${1:-$(pwd)/build/dados/NAVRO_TEST.FDB}
  case "$file" in /*) ;; *) file="$(pwd)/$file" ;; esac
  mkdir -p "$(dirname "$file")"
  "$DBSETUP" --engine fb --database "$file" --drop-first "${DEMO[@]}"
}

create_pg() {
  local name=${1:-navro_test}
  NAVRO_DB_PASSWORD="${NAVRO_PG_PASSWORD:-navro}" "$DBSETUP" --engine pg --database "$name" \
    --host "${NAVRO_PG_HOST:-localhost}" --port "${NAVRO_PG_PORT:-55432}" --user "${NAVRO_PG_USER:-navro}" \
    --drop-first "${DEMO[@]}"
}

[ $# -ge 1 ] || usage
engine=$1
shift
case "$engine" in
  fb) [ $# -le 1 ] || usage; build_tool; create_fb "$@" ;;
  pg) [ $# -le 1 ] || usage; build_tool; create_pg "$@" ;;
  all) [ $# -eq 0 ] || usage; build_tool; create_fb; create_pg ;;
  *) usage ;;
esac
