#!/usr/bin/env bash
# Sales orders under load: POST /Pedido with ten items (item resolution,
# commission cascade, payment terms, number allocation, one transaction) and
# GET /Pedido/00001 (header, items with their per-item sub-queries, invoices),
# on embedded Firebird and on PostgreSQL, each on a fresh demo database.
# Prints requests per second and latency percentiles per engine and route,
# with GET /Cor/000001 as the reference of a one-query route in the same run.
# Usage: bench/pedido.sh [seconds per run] [connections]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}
CONNECTIONS=${2:-8}
PG_PORT=${NAVRO_PG_PORT:-55432}

bash scripts/install-deps.sh >/dev/null
bash scripts/start-postgres.sh >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
cmake --build build-bench -j2 --target NAVROServidorAPL navro_dbsetup >/dev/null

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"
WORK=$(mktemp -d)
PID=""
stop_server() {
  if [ -n "$PID" ]; then kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; PID=""; fi
}
trap 'stop_server; rm -rf "$WORK"' EXIT

# Ten items of the demo stock: two products, two colours, several sizes.
ITEMS=""
i=0
for sku in 000001/000001/P 000001/000001/M 000001/000001/G 000001/000002/P 000001/000002/M \
           000001/000002/G 000003/000003/38 000003/000003/40 000003/000003/42 000004/000002/M; do
  i=$((i + 1))
  IFS=/ read -r codigo cor tam <<<"$sku"
  ITEMS+="${ITEMS:+,}{\"tipo\":\"P\",\"codigo\":\"$codigo\",\"cor\":\"$cor\",\"tam\":\"$tam\",\"preco\":$((40 + i)).9,\"qtde\":$i}"
done
printf '%s' '[{"cnpj":"12.345.678/0001-90","codrep":"000001","tab_pre":"001","codcond":"002",'\
'"dt_emissao":"01/02/2025","dt_fatura":"15/02/2025","entrega":"28/02/2025","calcular_comissao":"S",'\
'"empresa":"001","itens":['"$ITEMS"']}]' > "$WORK/pedido.json"
cat > "$WORK/post.lua" <<LUA
wrk.method = "POST"
wrk.headers["Content-Type"] = "application/json"
wrk.headers["token"] = "demo-token-001"
local f = io.open("$WORK/pedido.json", "rb")
wrk.body = f:read("*a")
f:close()
LUA

start_server() {  # folder, [Banco] lines
  local dir=$1 banco=$2
  mkdir -p "$dir"
  cp build-bench/NAVROServidorAPL "$dir/"
  PORT=$((20000 + RANDOM % 20000))
  printf '[Servico2]\nPorta=%s\nEmpresa=001\n[Banco]\n%s\n' "$PORT" "$banco" > "$dir/VX.ini"
  "$dir/NAVROServidorAPL" >"$dir/server.out" 2>&1 & PID=$!
  for _ in $(seq 200); do curl -sf "http://127.0.0.1:$PORT/TesteConexao" >/dev/null && return 0; sleep 0.1; done
  echo "the server did not start:" >&2; cat "$dir/server.out" >&2; exit 1
}

run() {  # engine, route label, wrk arguments...
  local engine=$1 label=$2; shift 2
  local out rps p50 p99 errors
  out=$(wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "$@")
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1=="50%" {print $2}' <<<"$out")
  p99=$(awk '$1=="99%" {print $2}' <<<"$out")
  errors=$(awk '/Socket errors|Non-2xx/ {s=s $0 "; "} END {print (s=="" ? "0" : s)}' <<<"$out")
  printf '%-10s %-22s %12s %10s %10s  %s\n' "$engine" "$label" "$rps" "$p50" "$p99" "$errors"
}

bench_engine() {  # engine label
  local engine=$1 answer
  # One order first: the route must work before it is measured.
  answer=$(curl -s -X POST -H 'Content-Type: application/json' -H 'token: demo-token-001' \
                --data-binary "@$WORK/pedido.json" "http://127.0.0.1:$PORT/Pedido")
  case "$answer" in *'"pedido"'*) ;; *) echo "$engine: POST /Pedido failed: $answer" >&2; exit 1 ;; esac
  run "$engine" "POST /Pedido (10 it.)" -s "$WORK/post.lua" "http://127.0.0.1:$PORT/Pedido"
  run "$engine" "GET /Pedido/00001" -H "token: demo-token-001" "http://127.0.0.1:$PORT/Pedido/00001"
  # A one-query look-up through the same pipeline, to read the figures above as ratios.
  run "$engine" "GET /Cor/000001 (ref.)" -H "token: demo-token-001" "http://127.0.0.1:$PORT/Cor/000001"
}

printf '%-10s %-22s %12s %10s %10s  %s\n' engine route requests/s p50 p99 errors

FB_DIR="$WORK/fb"
mkdir -p "$FB_DIR"
build-bench/navro_dbsetup --engine fb --database "$FB_DIR/NAVRO.FDB" --demo >/dev/null
start_server "$FB_DIR" "Banco=FIREBIRD
Servidor=
usuario=SYSDBA
senha=
base=$FB_DIR/NAVRO.FDB"
bench_engine firebird
stop_server

PG_DB="navro_bench_pedido_$$"
NAVRO_DB_PASSWORD=navro build-bench/navro_dbsetup --engine pg --host localhost --port "$PG_PORT" --user navro \
  --database "$PG_DB" --demo --drop-first >/dev/null
start_server "$WORK/pg" "Banco=POSTGRES
Servidor=localhost:$PG_PORT
usuario=navro
senha=navro
base=$PG_DB"
bench_engine postgresql
stop_server
PGPASSWORD=navro psql -h localhost -p "$PG_PORT" -U navro -d postgres -qc "DROP DATABASE IF EXISTS $PG_DB" \
  >/dev/null 2>&1 || true
