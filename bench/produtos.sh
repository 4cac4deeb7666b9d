#!/usr/bin/env bash
# Product pictures and product lists under wrk, on embedded Firebird and on
# PostgreSQL (pooled connections):
#
#   GET /Produto/Imagem/000001   the main picture and 4 further ones, each
#                                2000 × 1500: every request decodes, reduces
#                                to 500 pixels and re-encodes 5 JPEGs
#   GET /Produto/Imagem/000001?img_padrao=S   the main picture alone
#   GET /Produto?data=...        a product list page
#   GET /ProdutoLista?data=...   the same page with colour and size grids
#
# Requests carry the demo token, through the token and route-permission filters.
# Prints requests/s, p50, p99 and errors per case, and writes them to
# bench/results/produtos-<time>.txt.
# Usage: bench/produtos.sh [seconds per run (default 10)] [connections (default 4)]
#   BUILD_DIR  Release build folder (default build-foundation, shared with
#              bench/foundation.sh so ccache and the objects are reused)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}
CONNECTIONS=${2:-4}
WARMUP=${WARMUP:-1}
BUILD=${BUILD_DIR:-build-foundation}
TOKEN=demo-token-001
source bench/common.sh

prepare_demo_benchmark produtos navro_demopictures
"$BUILD/navro_demopictures" "$WORK/pictures" --large 000001 4 >/dev/null

RESULTS=bench/results/produtos-$(date +%Y%m%d-%H%M%S).txt
mkdir -p bench/results
report() { printf '%-46s %10s %9s %9s %s\n' "$@" | tee -a "$RESULTS"; }
report case requests/s p50_ms p99_ms errors

for engine in fb pg; do
  start_demo_server "$engine" "$(printf '[Caminho]\npath=%s\n' "$WORK/pictures")"
  for target in "/Produto/Imagem/000001" "/Produto/Imagem/000001?img_padrao=S" \
                "/Produto?data=01/01/2000" "/ProdutoLista?data=01/01/2000"; do
    curl -sf -o /dev/null -H "token: $TOKEN" "$URL$target" ||
      { echo "GET $target failed on $engine" >&2; curl -s -H "token: $TOKEN" "$URL$target" >&2; exit 1; }
    measure "$WORK/wrk.txt" -H "token: $TOKEN" "$URL$target"
    report "$engine GET $target" "$RPS" "$P50_MS" "$P99_MS" "$ERRORS"
  done
  stop_process "$SERVER"
done
echo "results: $RESULTS" >&2
