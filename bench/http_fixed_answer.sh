#!/usr/bin/env bash
# Requests per second and latency percentiles of GET /TesteConexao (no
# database: the HTTP ceiling) at 1, 64 and 1000 keep-alive connections.
# Given a git revision, that revision is built too and both servers are
# measured in the same run, one after the other at each connection count,
# so the two columns compare under the same machine load.
# Usage: bench/http_fixed_answer.sh [seconds per run] [reference revision]
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}
REFERENCE=${2:-}

bash scripts/install-deps.sh
build() {  # source folder, build folder
  cmake -S "$1" -B "$2" -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
  cmake --build "$2" -j"$(nproc)" --target NAVROServidorAPL >/dev/null
}
build . build-bench

ulimit -n 65536 2>/dev/null || ulimit -n "$(ulimit -Hn)"
WORK=$(mktemp -d)
PIDS=()
cleanup() {
  for pid in "${PIDS[@]}"; do kill "$pid" 2>/dev/null || true; wait "$pid" 2>/dev/null || true; done
  rm -rf "$WORK"
}
trap cleanup EXIT

start_server() {  # name, binary; sets URL
  local port=$((20000 + RANDOM % 20000))
  mkdir -p "$WORK/$1"
  cp "$2" "$WORK/$1/"
  printf '[Servico2]\nPorta=%s\n' "$port" > "$WORK/$1/VX.ini"
  "$WORK/$1/NAVROServidorAPL" & PIDS+=($!)
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$port/TesteConexao" >/dev/null && break; sleep 0.1; done
  URL="http://127.0.0.1:$port/TesteConexao"
}

NAMES=(current)
start_server current build-bench/NAVROServidorAPL
URLS=("$URL")
if [ -n "$REFERENCE" ]; then
  mkdir -p "$WORK/reference-src"
  git archive "$REFERENCE" | tar -x -C "$WORK/reference-src"
  build "$WORK/reference-src" "$WORK/reference-src/build-bench"
  NAMES=("$REFERENCE" current)
  start_server reference "$WORK/reference-src/build-bench/NAVROServidorAPL"
  URLS=("$URL" "${URLS[0]}")
fi

printf '%-12s %-12s %12s %10s %10s %10s %10s %8s\n' server connections requests/s p50 p90 p99 max errors
for c in 1 64 1000; do
  threads=$(( c < 2 ? 1 : 2 ))
  for i in "${!NAMES[@]}"; do
    out=$(wrk -t"$threads" -c"$c" -d"${SECONDS_PER_RUN}s" --timeout 10s --latency "${URLS[$i]}")
    rps=$(awk '/Requests\/sec/ {print $2}' <<<"$out")
    p50=$(awk '$1=="50%" {print $2}' <<<"$out")
    p90=$(awk '$1=="90%" {print $2}' <<<"$out")
    p99=$(awk '$1=="99%" {print $2}' <<<"$out")
    max=$(awk '$1=="Latency" {print $4}' <<<"$out")
    errors=$(awk '/Socket errors|Non-2xx/ {s=s $0 "; "} END {print (s=="" ? "0" : s)}' <<<"$out")
    printf '%-12s %-12s %12s %10s %10s %10s %10s %8s\n' "${NAMES[$i]:0:12}" "$c" "$rps" "$p50" "$p90" "$p99" "$max" "$errors"
  done
done
