#!/usr/bin/env bash
# Stock postings under wrk, on embedded Firebird and on PostgreSQL (pooled):
#
#   POST /Estoque   one item per request, alternating entries of 3 and exits
#                   of 2 on the three stock rows of product 000001 in deposit
#                   001 (sizes P, M, G), all requests on the same rows
#
# After each run the server stops and every row's QUANTIDADE is checked
# against its start plus the sum of the journal (PA_MOV) rows the run wrote:
# "totals ok" or "MISMATCH". Exits refused for lack of stock are answered 200
# and write nothing. Requests carry the demo token.
# Prints requests/s, p50, p99, errors and the check per engine, and writes them
# to bench/results/estoque-<time>.txt.
# Usage: bench/estoque.sh [seconds per run (default 10)] [connections (default 4)]
#   BUILD_DIR  Release build folder (default build-foundation)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}
CONNECTIONS=${2:-4}
WARMUP=0  # the warm-up would post too; the check covers everything the run writes
BUILD=${BUILD_DIR:-build-foundation}
TOKEN=demo-token-001
source bench/common.sh

prepare_demo_benchmark estoque

cat > "$WORK/estoque.lua" <<LUA
local bodies = {}
for _, tam in ipairs({"P", "M", "G"}) do
  for _, mov in ipairs({{"E", 3}, {"S", 2}}) do
    bodies[#bodies + 1] = string.format(
      '[{"documento":"BENCH","operacao":"%s","tipo_bai":"03","funcionario":"000001",' ..
      '"itens":[{"codigo":"000001","cor":"000001","tam":"%s","deposito":"001","qtde":%d}]}]',
      mov[1], tam, mov[2])
  end
end
local n = 0
request = function()
  n = n + 1
  return wrk.format("POST", "/Estoque?empresa=001",
                    {["token"] = "$TOKEN", ["Content-Type"] = "application/json"}, bodies[(n % #bodies) + 1])
end
LUA

# "TAM;QUANTIDADE;JOURNAL" per stock row of the benchmark, sorted.
STOCK_SQL="SELECT I.TAM, I.QUANTIDADE, (SELECT COALESCE(SUM(CASE WHEN M.OPERACAO = 'E' THEN M.QTDE ELSE -M.QTDE END), 0)
 FROM PA_MOV_001 M WHERE M.NUM_DOCTO = 'BENCH' AND M.CODIGO = I.CODIGO AND M.COR = I.COR AND M.TAMANHO = I.TAM
 AND M.DEPOSITO = I.DEPOSITO) AS JOURNAL FROM PA_ITEN_001 I
 WHERE I.CODIGO = '000001' AND I.COR = '000001' AND I.DEPOSITO = '001' ORDER BY I.TAM"
stock_rows() {  # engine
  if [ "$1" = fb ]; then
    printf 'SET HEADING OFF;\n%s;\n' "$STOCK_SQL" | isql-fb -q -user SYSDBA "$WORK/BENCH.FDB" |
      awk 'NF == 3 {printf "%s;%.3f;%.3f\n", $1, $2, $3}'
  else
    psql -d "$PGDB" -At -F ' ' -c "$STOCK_SQL" | awk 'NF == 3 {printf "%s;%.3f;%.3f\n", $1, $2, $3}'
  fi
}

RESULTS=bench/results/estoque-$(date +%Y%m%d-%H%M%S).txt
mkdir -p bench/results
report() { printf '%-22s %10s %9s %9s %7s %s\n' "$@" | tee -a "$RESULTS"; }
report case requests/s p50_ms p99_ms errors totals

for engine in fb pg; do
  before=$(stock_rows "$engine")
  start_demo_server "$engine"
  measure "$WORK/wrk.txt" -s "$WORK/estoque.lua" "$URL"
  stop_process "$SERVER"
  after=$(stock_rows "$engine")
  # Each row: its quantity now = its quantity before + the run's journal.
  verdict=$(join -t';' <(echo "$before") <(echo "$after") |
    awk -F';' '{ if (sprintf("%.3f", $2 + $5) != sprintf("%.3f", $4)) bad = 1; n++ }
               END { print (n == 3 && !bad) ? "totals ok" : "MISMATCH" }')
  report "$engine POST /Estoque" "$RPS" "$P50_MS" "$P99_MS" "$ERRORS" "$verdict"
  if [ "$verdict" != "totals ok" ]; then
    echo "before (tam;qtde;journal):" >&2; echo "$before" >&2
    echo "after:" >&2; echo "$after" >&2
  fi
done
echo "results: $RESULTS" >&2
