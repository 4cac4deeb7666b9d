#!/usr/bin/env bash
# GET /Cor (a 300-row page) and POST /Cor under wrk, on embedded Firebird and
# on PostgreSQL, with pooled and with per-request connections; next to it
# pgbench running the statements that one GET /Cor request runs (the
# database's own ceiling).
# Usage: bench/master_data.sh [seconds per run] [connections]
set -euo pipefail
cd "$(dirname "$0")/.."
SECS=${1:-10}
CONNS=${2:-16}
BUILD=${BUILD_DIR:-build-bench}

bash scripts/install-deps.sh
bash scripts/start-postgres.sh >/dev/null
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j"$(nproc)" --target NAVROServidorAPL navro_dbsetup >/dev/null
ulimit -n 65536 2>/dev/null || true

export PGHOST=${NAVRO_PG_HOST:-localhost} PGPORT=${NAVRO_PG_PORT:-55432} PGUSER=${NAVRO_PG_USER:-navro} PGPASSWORD=${NAVRO_PG_PASSWORD:-navro}
WORK=$(mktemp -d)
PGDB=navro_bench_$$
PID=
cleanup() {
  [ -n "$PID" ] && kill "$PID" 2>/dev/null && wait "$PID" 2>/dev/null || true
  dropdb --if-exists "$PGDB" 2>/dev/null || true
  rm -rf "$WORK"
}
trap cleanup EXIT

# 300 more colours, so a list answers one full page.
SEED="$WORK/seed.sql"
for i in $(seq 1 300); do
  printf "INSERT INTO CADCOR_001 (COR, DESCRICAO, ABREVIATURA, PANTONE, ATIVO, DT_ALTERA) VALUES ('B%05d', 'COR DE TESTE %d', 'T', '00-0000', 'S', '2024-01-01');\n" "$i" "$i"
done > "$SEED"

"$BUILD/navro_dbsetup" --engine fb --database "$WORK/BENCH.FDB" --user SYSDBA --demo >/dev/null
(cat "$SEED"; echo "COMMIT;") | isql-fb -q "$WORK/BENCH.FDB" -user SYSDBA >/dev/null
NAVRO_DB_PASSWORD=$PGPASSWORD "$BUILD/navro_dbsetup" --engine pg --database "$PGDB" --host "$PGHOST" --port "$PGPORT" --user "$PGUSER" --demo >/dev/null
psql -q -d "$PGDB" -f "$SEED" >/dev/null

cat > "$WORK/post.lua" <<'LUA'
wrk.method = "POST"
wrk.body = '[{"descricao":"COR DO BENCHMARK","abreviatura":"BMK"}]'
wrk.headers["Content-Type"] = "application/json"
wrk.headers["token"] = "demo-token-001"
LUA

run_wrk() {  # label, extra wrk args...
  local label=$1; shift
  local out
  out=$(wrk -t2 -c"$CONNS" -d"${SECS}s" --timeout 30s --latency "$@")
  printf '%-34s %10s %10s %10s %s\n' "$label" \
    "$(awk '/Requests\/sec/ {print $2}' <<<"$out")" \
    "$(awk '$1=="50%" {print $2}' <<<"$out")" \
    "$(awk '$1=="99%" {print $2}' <<<"$out")" \
    "$(awk '/Non-2xx|Socket errors/ {printf "%s; ", $0}' <<<"$out")"
}

start_server() {  # engine, pool
  local engine=$1 pool=$2 port=$((20000 + RANDOM % 20000))
  mkdir -p "$WORK/$engine-$pool"
  cp "$BUILD/NAVROServidorAPL" "$WORK/$engine-$pool/"
  if [ "$engine" = fb ]; then
    BANCO="Banco=FIREBIRD
Servidor=
base=$WORK/BENCH.FDB
usuario=SYSDBA"
  else
    BANCO="Banco=POSTGRES
Servidor=$PGHOST:$PGPORT
base=$PGDB
usuario=$PGUSER
senha=$PGPASSWORD"
  fi
  printf '[Servico2]\nPorta=%s\nEmpresa=001\n[Banco]\n%s\nPool=%s\n' "$port" "$BANCO" "$pool" > "$WORK/$engine-$pool/VX.ini"
  "$WORK/$engine-$pool/NAVROServidorAPL" & PID=$!
  for _ in $(seq 200); do curl -sf "http://127.0.0.1:$port/TesteConexao" >/dev/null && break; sleep 0.1; done
  URL="http://127.0.0.1:$port"
}

printf '%-34s %10s %10s %10s %s\n' run requests/s p50 p99 errors
for engine in fb pg; do
  for pool in S N; do
    mode=$([ "$pool" = S ] && echo pooled || echo per-request)
    start_server "$engine" "$pool"
    run_wrk "$engine $mode GET /Cor (300 rows)" -H "token: demo-token-001" "$URL/Cor"
    run_wrk "$engine $mode POST /Cor" -s "$WORK/post.lua" "$URL/Cor"
    kill "$PID"; wait "$PID" 2>/dev/null || true; PID=
  done
done

# The statements of one GET /Cor request (token filter, rights check, the
# service objects' ARQLOCAL reads and the page itself), straight on PostgreSQL.
cat > "$WORK/getcor.sql" <<'SQL'
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> '';
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> '';
SELECT CODIGO FROM ACESSO_USUARIOS WHERE TOKEN = 'demo-token-001';
SELECT CODIGO FROM ACESSO_METODO WHERE CODIGO = '001';
SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO;
SELECT * FROM CADCOR_001 LIMIT 300;
SQL
out=$(pgbench -n -c"$CONNS" -j2 -T"$SECS" -f "$WORK/getcor.sql" "$PGDB" 2>&1)
printf '%-34s %10s %10s\n' "pg pgbench same statements" "$(awk '/^tps/ {print $3}' <<<"$out" | head -1)" "$(awk '/latency average/ {print $4 $5}' <<<"$out")"
