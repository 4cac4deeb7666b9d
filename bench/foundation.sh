#!/usr/bin/env bash
# The server before and after a change, beside an Express + node-postgres
# server running the same statements (bench/express) and nginx, in one run:
#
#   GET /Cor/000001 with the demo token (through the token and route-permission
#   filters) and GET /Cor (a 300-row page), on PostgreSQL and on embedded
#   Firebird (the server alone), pooled (Pool=S) and with a connection per
#   request (Pool=N); Express pooled (pg.Pool) and connecting once per service
#   object; GET /TesteConexao of both servers and of nginx answering the same
#   fixed body.
#
# Prints requests/s, p50, p99 and errors per case under wrk (keep-alive), then
# the ratios of the team's targets, and writes both to bench/results/.
#
# Usage: bench/foundation.sh [seconds per run (default 5)] [connections (default 16)]
# A connection per request costs a database connect or three per request:
# on a busy machine give those cases 10 s or more, or they complete too few
# requests to compare.
#   BEFORE   git ref of the "before" server (default 62081d5)
#   AFTER    git ref of the "after" server (default: the working tree as it stands)
#   WARMUP   seconds of load before each measured run, not counted (default 1)
# Each ref is checked out with `git worktree add` under a temporary folder
# and built Release without sanitizers through ccache; the working tree is
# built in build-foundation/.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$(pwd)
SECONDS_PER_RUN=${1:-5}
CONNECTIONS=${2:-16}
WARMUP=${WARMUP:-1}
BEFORE=${BEFORE:-62081d5}
AFTER=${AFTER:-}
TOKEN=demo-token-001
FIXED_BODY='[{"resultado":"True"}]'
source bench/common.sh

bash scripts/install-deps.sh
bash scripts/start-postgres.sh >/dev/null
export NAVRO_PG_HOST=${NAVRO_PG_HOST:-localhost} NAVRO_PG_PORT=${NAVRO_PG_PORT:-55432}
export NAVRO_PG_USER=${NAVRO_PG_USER:-navro} NAVRO_PG_PASSWORD=${NAVRO_PG_PASSWORD:-navro}
export PGHOST=$NAVRO_PG_HOST PGPORT=$NAVRO_PG_PORT PGUSER=$NAVRO_PG_USER PGPASSWORD=$NAVRO_PG_PASSWORD
ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"

WORK=$(mktemp -d /tmp/navro-foundation.XXXXXX)
WORKTREES=()
DATABASES=()
cleanup() {
  stop_tracked
  local db wt
  for db in "${DATABASES[@]}"; do
    psql -d postgres -qc "DROP DATABASE IF EXISTS $db WITH (FORCE)" >/dev/null 2>&1 || true
  done
  for wt in "${WORKTREES[@]}"; do git -C "$ROOT" worktree remove --force "$wt" >/dev/null 2>&1 || true; done
  git -C "$ROOT" worktree prune >/dev/null 2>&1 || true
  rm -rf "$WORK"
}
trap cleanup EXIT
trap 'exit 130' INT TERM

step() { echo "== $*" >&2; }

# --- The two servers -------------------------------------------------------

# Sets SRC and BUILD for a ref ("" is the working tree).
checkout() {
  local name=$1 ref=$2 sha
  if [ -z "$ref" ]; then
    SRC=$ROOT
    BUILD=$ROOT/build-foundation
    return
  fi
  sha=$(git rev-parse --verify --quiet "$ref^{commit}") || { echo "unknown git ref: $ref" >&2; exit 1; }
  SRC=$WORK/src-$name
  git worktree add --detach --quiet "$SRC" "$sha"
  WORKTREES+=("$SRC")
  # Inside the checkout and named as the working tree's: ccache hashes paths
  # below the source folder relative to it, so it serves the objects compiled
  # from any checkout of the same text.
  BUILD=$SRC/build-foundation
}

build() {  # name, source folder, build folder
  local name=$1 src=$2 build=$3 log=$WORK/build-$1.log
  step "building the $name server ($(git -C "$src" rev-parse --short HEAD)) in $build"
  local launcher=()
  if command -v ccache >/dev/null; then
    launcher=("-DCMAKE_CXX_COMPILER_LAUNCHER=$(command -v cmake);-E;env;CCACHE_BASEDIR=$src;CCACHE_NOHASHDIR=1;$(command -v ccache)")
  fi
  if ! { cmake -S "$src" -B "$build" -DCMAKE_BUILD_TYPE=Release -DNAVRO_SANITIZE=OFF -DNAVRO_TESTS=OFF \
           -DNAVRO_BENCH=OFF "${launcher[@]}" &&
         cmake --build "$build" -j2 --target NAVROServidorAPL navro_dbsetup; } >"$log" 2>&1; then
    echo "the $name server did not build; the end of its log:" >&2
    tail -n 30 "$log" >&2
    exit 1
  fi
}

checkout before "$BEFORE"; BEFORE_SRC=$SRC; BEFORE_BUILD=$BUILD
checkout after "$AFTER"; AFTER_SRC=$SRC; AFTER_BUILD=$BUILD
build before "$BEFORE_SRC" "$BEFORE_BUILD"
build after "$AFTER_SRC" "$AFTER_BUILD"

# --- Databases: each server on its own, made by its own tools ---------------

SEED=$WORK/colours.sql
for i in $(seq 1 300); do
  printf "INSERT INTO CADCOR_001 (COR, DESCRICAO, ABREVIATURA, PANTONE, ATIVO, DT_ALTERA) VALUES ('B%05d', 'COR DE TESTE %d', 'T', '00-0000', 'S', '2024-01-01');\n" "$i" "$i"
done >"$SEED"

make_databases() {  # name, source folder, build folder
  local name=$1 src=$2 build=$3 pgdb=navro_foundation_${1}_$$ fdb=$WORK/fb-$1/NAVRO.FDB
  step "creating the $name databases"
  DATABASES+=("$pgdb")
  NAVRO_BUILD_DIR=$build bash "$src/scripts/create-test-db.sh" pg "$pgdb" >"$WORK/db-$name.log" 2>&1 ||
    { cat "$WORK/db-$name.log" >&2; exit 1; }
  psql -q -v ON_ERROR_STOP=1 -d "$pgdb" -f "$SEED" >/dev/null
  NAVRO_BUILD_DIR=$build bash "$src/scripts/create-test-db.sh" fb "$fdb" >>"$WORK/db-$name.log" 2>&1 ||
    { cat "$WORK/db-$name.log" >&2; exit 1; }
  (cat "$SEED"; echo "COMMIT;") | isql-fb -q -bail "$fdb" -user SYSDBA >/dev/null
  printf -v "PGDB_$name" '%s' "$pgdb"
  printf -v "FDB_$name" '%s' "$fdb"
}
make_databases before "$BEFORE_SRC" "$BEFORE_BUILD"
make_databases after "$AFTER_SRC" "$AFTER_BUILD"

step "installing the Express server's packages"
(cd bench/express && npm ci --no-audit --no-fund --loglevel=error >"$WORK/npm.log" 2>&1) ||
  { cat "$WORK/npm.log" >&2; exit 1; }

# --- Starting and stopping what is measured ---------------------------------

PID=""
URL=""
stop_current() {
  if [ -n "$PID" ]; then stop_process "$PID"; PID=""; fi
}

start_server() {  # name (before|after), engine (pg|fb), Pool (S|N)
  local name=$1 engine=$2 pool=$3 dir=$WORK/run-$1-$2-$3 port banco build pgdb fdb
  build=$([ "$name" = before ] && echo "$BEFORE_BUILD" || echo "$AFTER_BUILD")
  pgdb=PGDB_$name fdb=FDB_$name
  mkdir -p "$dir"
  cp "$build/NAVROServidorAPL" "$dir/"
  port=$(free_port)
  if [ "$engine" = pg ]; then
    banco="Banco=POSTGRES
Servidor=$PGHOST:$PGPORT
base=${!pgdb}
usuario=$PGUSER
senha=$PGPASSWORD"
  else
    banco="Banco=FIREBIRD
Servidor=
base=${!fdb}
usuario=SYSDBA"
  fi
  printf '[Servico2]\nPorta=%s\nEmpresa=001\n[Banco]\n%s\nPool=%s\n' "$port" "$banco" "$pool" >"$dir/VX.ini"
  # A file written within the last seconds is read again at every look-up
  # (file times are too coarse to tell a later change apart): date it back so
  # that the runs measure the settled server.
  touch -d "-1 hour" "$dir/VX.ini"
  "$dir/NAVROServidorAPL" >"$dir/server.out" 2>&1 &
  PID=$!
  track_process "$PID"
  URL=http://127.0.0.1:$port
  wait_http "$PID" "$URL/TesteConexao" "$dir/server.out" "the $name server ($engine, Pool=$pool)"
}

start_express() {  # mode (pool|connect)
  local dir=$WORK/express-$1 port
  mkdir -p "$dir"
  port=$(free_port)
  PORT=$port BENCH_MODE=$1 BENCH_POOL_MAX=$CONNECTIONS PGDATABASE=$PGDB_after NODE_ENV=production \
    node bench/express/server.js >"$dir/out" 2>&1 &
  PID=$!
  track_process "$PID"
  URL=http://127.0.0.1:$port
  wait_http "$PID" "$URL/TesteConexao" "$dir/out" "the Express server ($1)"
}

start_nginx() {
  local dir=$WORK/nginx port nginx
  nginx=$(command -v nginx || echo /usr/sbin/nginx)
  mkdir -p "$dir"
  port=$(free_port)
  cat >"$dir/nginx.conf" <<CONF
daemon off;
worker_processes auto;
pid $dir/nginx.pid;
error_log $dir/error.log;
events { worker_connections 4096; }
http {
  access_log off;
  client_body_temp_path $dir/body;
  proxy_temp_path $dir/proxy;
  fastcgi_temp_path $dir/fastcgi;
  uwsgi_temp_path $dir/uwsgi;
  scgi_temp_path $dir/scgi;
  # Connections stay open as long as the client wants, as on the server.
  keepalive_requests 1000000;
  server {
    listen 127.0.0.1:$port;
    location = /TesteConexao {
      default_type application/json;
      return 200 '$FIXED_BODY';
    }
  }
}
CONF
  "$nginx" -p "$dir" -c "$dir/nginx.conf" -e "$dir/error.log" >"$dir/out" 2>&1 &
  PID=$!
  track_process "$PID"
  URL=http://127.0.0.1:$port
  wait_http "$PID" "$URL/TesteConexao" "$dir/error.log" "nginx"
}

# --- Measuring --------------------------------------------------------------

RESULTS=$WORK/results.tsv   # server, engine, connections, route, rps, p50, p99, errors
: >"$RESULTS"

# Where a case's answer is kept for comparison: answer_file server engine connections path.
answer_file() { echo "$WORK/answer-$(echo "$*" | tr -c 'A-Za-z0-9\n' _).json"; }

# The answer must be 200 with the expected number of rows before it is measured.
check_rows() {  # server, engine, connections, path, rows expected
  local body status
  body=$(answer_file "$1" "$2" "$3" "$4")
  status=$(curl -s -o "$body" -w '%{http_code}' -H "token: $TOKEN" "$URL$4")
  if [ "$status" != 200 ] ||
     [ "$(node -e 'console.log(JSON.parse(require("fs").readFileSync(process.argv[1])).length)' "$body" 2>/dev/null)" != "$5" ]; then
    echo "$1 ($2, $3): GET $4 answered $status, not $5 rows: $(head -c 300 "$body")" >&2
    exit 1
  fi
}

run_case() {  # server, engine, connections, route label, path, [header args...]
  local server=$1 engine=$2 conns=$3 route=$4 path=$5; shift 5
  measure "$WORK/wrk.out" "$@" "$URL$path"
  kill -0 "$PID" 2>/dev/null || { echo "$server ($engine, $conns) exited during GET $path" >&2; exit 1; }
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' "$server" "$engine" "$conns" "$route" \
    "$RPS" "$P50_MS" "$P99_MS" "$ERRORS" >>"$RESULTS"
  printf '  %-8s %-3s %-20s %-18s %10s req/s\n' "$server" "$engine" "$conns" "$route" "$RPS" >&2
}

# The two colour routes of one running server.
colour_routes() {  # server, engine, connections
  check_rows "$1" "$2" "$3" /Cor/000001 1
  check_rows "$1" "$2" "$3" /Cor 300
  run_case "$1" "$2" "$3" "GET /Cor/000001" /Cor/000001 -H "token: $TOKEN"
  run_case "$1" "$2" "$3" "GET /Cor (300)" /Cor -H "token: $TOKEN"
}

fixed_answer() {  # server
  local body
  body=$(curl -s "$URL/TesteConexao")
  [ "$body" = "$FIXED_BODY" ] || { echo "$1: GET /TesteConexao answered $body, not $FIXED_BODY" >&2; exit 1; }
  run_case "$1" - - "GET /TesteConexao" /TesteConexao
}

# The database's own ceiling: the statements of one checked GET /Cor/000001
# (as the Express server runs them) straight from pgbench.
database_ceiling() {
  local out tps
  cat >"$WORK/lookup.sql" <<'SQL'
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> '';
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> '';
SELECT CODIGO FROM ACESSO_USUARIOS WHERE TOKEN = 'demo-token-001';
SELECT CODIGO FROM ACESSO_METODO WHERE CODIGO = '001';
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT * FROM CADCOR_001 WHERE COR IN ('000001');
SQL
  out=$(pgbench -n -c"$CONNECTIONS" -j2 -T"$SECONDS_PER_RUN" -f "$WORK/lookup.sql" "$PGDB_after" 2>&1) ||
    { echo "pgbench failed: $out" >&2; exit 1; }
  tps=$(awk '/^tps/ {printf "%.2f", $3; exit}' <<<"$out")
  printf '%s\t%s\t%s\t%s\t%s\t%s\t%s\t%s\n' pgbench pg pooled "SQL of /Cor/000001" "$tps" - - 0 >>"$RESULTS"
}

step "measuring: ${SECONDS_PER_RUN}s per case after ${WARMUP}s of warm-up, $CONNECTIONS connections"

# Cases compared by a target run next to each other.
start_nginx; fixed_answer nginx; stop_current
start_express pool; fixed_answer express; colour_routes express pg pooled; stop_current
database_ceiling
for name in before after; do
  start_server "$name" pg S; fixed_answer "$name"; colour_routes "$name" pg pooled; stop_current
done
start_express connect; colour_routes express pg per-service-object; stop_current
for name in before after; do
  start_server "$name" pg N; colour_routes "$name" pg per-request; stop_current
done
for pool in S N; do
  for name in before after; do
    start_server "$name" fb "$pool"
    colour_routes "$name" fb "$([ "$pool" = S ] && echo pooled || echo per-request)"
    stop_current
  done
done

# The reference server must give the same answers as the server after.
same_answers=yes
for path in /Cor/000001 /Cor; do
  node -e '
    const fs = require("fs"), [a, b] = process.argv.slice(1).map((f) => JSON.parse(fs.readFileSync(f)));
    process.exit(require("util").isDeepStrictEqual(a, b) ? 0 : 1);' \
    "$(answer_file express pg pooled "$path")" "$(answer_file after pg pooled "$path")" ||
    same_answers="no: GET $path differs"
done

# --- Report -----------------------------------------------------------------

rps_of() {  # server, engine, connections, route
  awk -F'\t' -v s="$1" -v e="$2" -v c="$3" -v r="$4" '$1 == s && $2 == e && $3 == c && $4 == r {print $5}' "$RESULTS"
}

# A target's ratio for the server before and after: description, target,
# the server's case (engine, connections, route), the reference case (server,
# engine, connections, route).
ratio_line() {
  local what=$1 target=$2 before after den
  before=$(rps_of before "$3" "$4" "$5")
  after=$(rps_of after "$3" "$4" "$5")
  den=$(rps_of "$6" "$7" "$8" "$9")
  # A case that completed no request within the run has no ratio.
  awk -v w="$what" -v t="$target" -v b="$before" -v a="$after" -v d="$den" '
    function ratio(x) { return d > 0 && x > 0 ? sprintf("%.2f", x / d) : "n/a" }
    BEGIN {
      verdict = d > 0 && a > 0 ? (a / d >= t ? "met" : "NOT met") : "no figure"
      printf "%-58s %8s %8s %8s  %s\n", w, ratio(b), ratio(a), ">= " t, verdict }'
}

REPORT_DIR=bench/results
mkdir -p "$REPORT_DIR"
REPORT=$REPORT_DIR/foundation-$(date +%Y%m%d-%H%M%S).txt
after_desc=$([ -z "$AFTER" ] && echo "working tree at $(git rev-parse --short HEAD)$(git diff --quiet HEAD -- src db CMakeLists.txt || echo ' + uncommitted changes')" ||
             echo "$AFTER ($(git -C "$AFTER_SRC" rev-parse --short HEAD))")
{
  echo "Foundation benchmark, $(date '+%Y-%m-%d %H:%M')"
  echo "before: $BEFORE ($(git -C "$BEFORE_SRC" rev-parse --short HEAD)); after: $after_desc"
  echo "wrk: $CONNECTIONS keep-alive connections, 2 threads, ${SECONDS_PER_RUN}s per case after ${WARMUP}s warm-up;" \
       "$(nproc) cores, load average $(cut -d' ' -f1-3 /proc/loadavg) at the end"
  echo "Express pooled: pg.Pool of $CONNECTIONS connections, one Node.js process; nginx: worker_processes auto;" \
       "pgbench: one transaction is the SQL of one checked look-up"
  echo
  printf '%-8s %-6s %-20s %-18s %11s %9s %9s %7s\n' server engine connections route requests/s "p50 ms" "p99 ms" errors
  while IFS=$'\t' read -r server engine conns route rps p50 p99 errors; do
    printf '%-8s %-6s %-20s %-18s %11s %9s %9s %7s\n' "$server" "$engine" "$conns" "$route" "$rps" "$p50" "$p99" "$errors"
  done <"$RESULTS"
  echo
  printf '%-58s %8s %8s %8s\n' "ratio (PostgreSQL)" before after target
  ratio_line "GET /Cor/000001 pooled / Express pooled" 2 \
    pg pooled "GET /Cor/000001" express pg pooled "GET /Cor/000001"
  ratio_line "GET /Cor/000001 Pool=N / Express per service object" 2 \
    pg per-request "GET /Cor/000001" express pg per-service-object "GET /Cor/000001"
  ratio_line "GET /Cor (300 rows) pooled / Express pooled" 3 \
    pg pooled "GET /Cor (300)" express pg pooled "GET /Cor (300)"
  ratio_line "GET /TesteConexao / nginx" 0.7 \
    - - "GET /TesteConexao" nginx - - "GET /TesteConexao"
  echo
  echo "Express answers the same as the server after: $same_answers"
} | tee "$REPORT"
echo "written to $REPORT" >&2
