#!/usr/bin/env bash
# Requests per second and latency percentiles of GET /TesteConexao (no
# database: the HTTP ceiling) at 1, 64 and 1000 keep-alive connections.
# Usage: bench/http_fixed_answer.sh [seconds per run]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}

bash scripts/install-deps.sh
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
cmake --build build-bench -j"$(nproc)" --target NAVROServidorAPL >/dev/null

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"
WORK=$(mktemp -d)
trap 'kill "$PID" 2>/dev/null || true; wait "$PID" 2>/dev/null || true; rm -rf "$WORK"' EXIT
cp build-bench/NAVROServidorAPL "$WORK/"
PORT=$((20000 + RANDOM % 20000))
printf '[Servico2]\nPorta=%s\n' "$PORT" > "$WORK/VX.ini"
"$WORK/NAVROServidorAPL" & PID=$!
for _ in $(seq 100); do curl -sf "http://127.0.0.1:$PORT/TesteConexao" >/dev/null && break; sleep 0.1; done

printf '%-12s %12s %10s %10s %10s %10s %8s\n' connections requests/s p50 p90 p99 max errors
for c in 1 64 1000; do
  threads=$(( c < 2 ? 1 : 2 ))
  out=$(wrk -t"$threads" -c"$c" -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "http://127.0.0.1:$PORT/TesteConexao")
  rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
  p50=$(awk '$1=="50%" {print $2}' <<<"$out")
  p90=$(awk '$1=="90%" {print $2}' <<<"$out")
  p99=$(awk '$1=="99%" {print $2}' <<<"$out")
  max=$(awk '$1=="Latency" {print $4}' <<<"$out")
  errors=$(awk '/Socket errors|Non-2xx/ {s=s $0 "; "} END {print (s=="" ? "0" : s)}' <<<"$out")
  printf '%-12s %12s %10s %10s %10s %10s %8s\n' "$c" "$rps" "$p50" "$p90" "$p99" "$max" "$errors"
done
