# Helpers for the load benchmarks, sourced by their scripts (bash).
#
#   free_port                       prints a TCP port nothing listens on
#   track_process PID               stops PID at exit (see stop_tracked)
#   stop_process PID                SIGTERM, then SIGKILL after 10 s
#   stop_tracked                    stops every tracked process; call from the EXIT trap
#   wait_http PID URL LOG NAME      waits until URL answers 2xx; exits with LOG when PID dies or 30 s pass
#   measure OUT ARGS...             runs wrk (CONNECTIONS, SECONDS_PER_RUN, WARMUP) and sets
#                                   RPS, P50_MS, P99_MS and ERRORS from its report

BENCH_PIDS=()

free_port() {
  local port
  for _ in $(seq 200); do
    port=$((20000 + RANDOM % 40000))
    if [ -z "$(ss -Htln "sport = :$port" 2>/dev/null)" ]; then
      echo "$port"
      return 0
    fi
  done
  echo "no free TCP port found" >&2
  return 1
}

track_process() { BENCH_PIDS+=("$1"); }

stop_process() {
  local pid=$1
  kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
  kill -TERM "$pid" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
}

stop_tracked() {
  local pid
  for pid in "${BENCH_PIDS[@]}"; do stop_process "$pid"; done
  BENCH_PIDS=()
}

wait_http() {
  local pid=$1 url=$2 log=$3 name=$4
  for _ in $(seq 300); do
    if ! kill -0 "$pid" 2>/dev/null; then
      echo "$name exited before answering $url; its output:" >&2
      tail -n 40 "$log" >&2
      exit 1
    fi
    curl -sf -o /dev/null "$url" && return 0
    sleep 0.1
  done
  echo "$name did not answer $url within 30 s; its output:" >&2
  tail -n 40 "$log" >&2
  exit 1
}

# wrk prints latencies as 850.00us, 1.23ms or 1.02s.
_latency_ms() {
  awk -v t="$1" 'BEGIN {
    v = t + 0
    if (t ~ /us$/) v /= 1000; else if (t ~ /ms$/) v += 0; else if (t ~ /m$/) v *= 60000; else if (t ~ /s$/) v *= 1000
    printf "%.2f", v }'
}

measure() {
  local out=$1; shift
  if [ "${WARMUP:-0}" != 0 ]; then
    wrk -t2 -c"$CONNECTIONS" -d"${WARMUP}s" --timeout 10s "$@" >/dev/null
  fi
  wrk -t2 -c"$CONNECTIONS" -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "$@" >"$out"
  RPS=$(awk '/^Requests\/sec/ {print $2}' "$out")
  P50_MS=$(_latency_ms "$(awk '$1 == "50%" {print $2}' "$out")")
  P99_MS=$(_latency_ms "$(awk '$1 == "99%" {print $2}' "$out")")
  # Non-2xx answers plus connect, read, write and timeout errors.
  ERRORS=$(awk '/Non-2xx/ {n += $NF} /Socket errors/ {gsub(",", ""); n += $4 + $6 + $8 + $10} END {print n + 0}' "$out")
}

# start_demo_server ENGINE [INI_TEXT]   runs $BUILD/NAVROServidorAPL from its own
#                                       folder under $WORK on the demo database of
#                                       ENGINE (fb: $WORK/BENCH.FDB, pg: $PGDB on
#                                       $PGHOST:$PGPORT), pooled; INI_TEXT is added
#                                       to its VX.ini. Sets SERVER and URL and
#                                       waits until it answers.
start_demo_server() {
  local engine=$1 extra=${2:-} port banco
  port=$(free_port)
  mkdir -p "$WORK/$engine"
  cp "$BUILD/NAVROServidorAPL" "$WORK/$engine/"
  if [ "$engine" = fb ]; then
    banco="Banco=FIREBIRD
Servidor=
base=$WORK/BENCH.FDB
usuario=SYSDBA"
  else
    banco="Banco=POSTGRES
Servidor=$PGHOST:$PGPORT
base=$PGDB
usuario=$PGUSER
senha=$PGPASSWORD"
  fi
  printf '[Servico2]\nPorta=%s\nEmpresa=001\n[Banco]\n%s\nPool=S\n%s' "$port" "$banco" "$extra" > "$WORK/$engine/VX.ini"
  "$WORK/$engine/NAVROServidorAPL" >"$WORK/$engine.log" 2>&1 &
  SERVER=$!
  track_process "$SERVER"
  URL="http://127.0.0.1:$port"
  wait_http "$SERVER" "$URL/TesteConexao" "$WORK/$engine.log" "server ($engine)"
}

# prepare_demo_benchmark NAME [TARGETS...]
#   installs what is missing, starts PostgreSQL, builds the Release server
#   (and TARGETS) in $BUILD, makes $WORK and two demo databases ($WORK/BENCH.FDB
#   and $PGDB), and drops both at exit.
prepare_demo_benchmark() {
  local name=$1; shift
  bash scripts/install-deps.sh
  bash scripts/start-postgres.sh >/dev/null
  cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
  cmake --build "$BUILD" -j"$(nproc)" --target NAVROServidorAPL navro_dbsetup "$@" >/dev/null
  ulimit -n 65536 2>/dev/null || true
  export PGHOST=${NAVRO_PG_HOST:-localhost} PGPORT=${NAVRO_PG_PORT:-55432}
  export PGUSER=${NAVRO_PG_USER:-navro} PGPASSWORD=${NAVRO_PG_PASSWORD:-navro}
  WORK=$(mktemp -d "/tmp/navro-$name.XXXXXX")
  PGDB=navro_bench_${name}_$$
  trap _cleanup_demo_benchmark EXIT
  trap 'exit 130' INT TERM
  "$BUILD/navro_dbsetup" --engine fb --database "$WORK/BENCH.FDB" --user SYSDBA --demo >/dev/null
  NAVRO_DB_PASSWORD=$PGPASSWORD "$BUILD/navro_dbsetup" --engine pg --database "$PGDB" --host "$PGHOST" \
    --port "$PGPORT" --user "$PGUSER" --demo >/dev/null
}

_cleanup_demo_benchmark() {
  stop_tracked
  dropdb --if-exists "$PGDB" 2>/dev/null || true
  rm -rf "$WORK"
}
