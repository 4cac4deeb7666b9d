#!/usr/bin/env bash
# Retail sales under wrk, on embedded Firebird and on PostgreSQL (pooled
# connections): POST /VendaVarejo, each request a new sale number of one line
# that takes 1 piece from one of two stock rows: 000001/000002/M with plenty
# of stock and 000001/000002/G with 300 pieces, so that the second runs out
# during a long run and its sales are refused from then on (non-2xx answers).
#
# After each run the stock totals are checked: each row's quantity must equal
# its start minus the sum of the sold lines written during the run ("totals
# ok", else "MISMATCH"). Requests carry the demo token.
# Prints requests/s, p50, p99, errors and the totals check per engine, and
# writes them to bench/results/varejo-<time>.txt.
# Usage: bench/varejo.sh [seconds per run (default 10)] [connections (default 4)]
#   BUILD_DIR  Release build folder (default build-foundation)
set -euo pipefail
cd "$(dirname "$0")/.."
SECONDS_PER_RUN=${1:-10}
CONNECTIONS=${2:-4}
WARMUP=0
BUILD=${BUILD_DIR:-build-foundation}
TOKEN=demo-token-001
source bench/common.sh

prepare_demo_benchmark varejo

# The start stock.
PREPARE="UPDATE PA_ITEN_001 SET QUANTIDADE = 1000000 WHERE CODIGO = '000001' AND COR = '000002' AND TAM = 'M';
UPDATE PA_ITEN_001 SET QUANTIDADE = 300 WHERE CODIGO = '000001' AND COR = '000002' AND TAM = 'G';"
sql_fb() { isql-fb -user SYSDBA -q "$WORK/BENCH.FDB" <<<"$1"; }
sql_pg() { psql -q -v ON_ERROR_STOP=1 -At -d "$PGDB" -c "$1"; }
sql_fb "$PREPARE
COMMIT;" >/dev/null
sql_pg "$PREPARE" >/dev/null

# Per row: start, end, sold (lines of sales 100000000 and above), as "TAM start end sold".
TOTALS_SQL="SELECT PA.TAM, PA.QUANTIDADE,
 (SELECT COALESCE(SUM(IT.QUANTIDADE), 0) FROM ITVENDA_001 IT WHERE IT.CODVEN >= 100000000
  AND IT.CODIGO = PA.CODIGO AND IT.COR = PA.COR AND IT.TAM = PA.TAM)
FROM PA_ITEN_001 PA WHERE PA.CODIGO = '000001' AND PA.COR = '000002' AND PA.TAM IN ('M', 'G') ORDER BY PA.TAM"
totals_fb() { sql_fb "SET HEADING OFF; $TOTALS_SQL;" | awk 'NF == 3 {print $1, $2 + 0, $3 + 0}'; }
totals_pg() { sql_pg "$TOTALS_SQL" | awk -F'|' '{print $1, $2 + 0, $3 + 0}'; }

cat > "$WORK/post.lua" <<'LUA'
-- Each thread numbers its sales apart from the others'; odd ones take from size G.
local counter, id = 0, 0
local threads = 0
function setup(thread)
  threads = threads + 1
  thread:set("id", threads)
end
function init(args) id = tonumber(wrk.thread:get("id")) end
function request()
  counter = counter + 1
  local codven = 100000000 + id * 10000000 + counter
  local tam = (counter % 2 == 0) and "M" or "G"
  local body = '[{"codven":' .. codven .. ',"codcli":"000001","codrep":"000001","data":"10/03/2024",' ..
    '"valor":49.9,"valor_bruto":49.9,"tabela":"01","tipo_venda":"V","itens":[{"coditven":1,' ..
    '"codigo":"000001","cor":"000002","tam":"' .. tam .. '","lote":"000000","deposito":"001",' ..
    '"quantidade":1,"valor":49.9,"preco_orig":49.9,"regiao":"01"}]}]'
  return wrk.format("POST", "/VendaVarejo?usuario=DEMO&empresa=001",
                    {["Content-Type"] = "application/json", ["token"] = "demo-token-001"}, body)
end
LUA

RESULTS=bench/results/varejo-$(date +%Y%m%d-%H%M%S).txt
mkdir -p bench/results
report() { printf '%-28s %10s %9s %9s %8s %s\n' "$@" | tee -a "$RESULTS"; }
report case requests/s p50_ms p99_ms errors totals

for engine in fb pg; do
  before=$(totals_$engine)
  start_demo_server "$engine"
  measure "$WORK/wrk.txt" -s "$WORK/post.lua" "$URL"
  stop_process "$SERVER"
  after=$(totals_$engine)
  # Each row: end = start − sold during the run (no sales of these numbers before it).
  verdict=$(paste -d' ' <(echo "$before") <(echo "$after") |
            awk '{ if ($5 != $2 - $6 || $3 != 0) bad = 1 } END { print (NR == 2 && !bad) ? "totals ok" : "MISMATCH" }')
  report "$engine POST /VendaVarejo" "$RPS" "$P50_MS" "$P99_MS" "$ERRORS" "$verdict"
  echo "  $engine stock (tam start sold-before / tam end sold): $(echo $before) / $(echo $after)" | tee -a "$RESULTS"
done
echo "results: $RESULTS" >&2
