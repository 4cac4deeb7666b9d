#!/usr/bin/env bash
# Data-access micro benchmarks: RowsToJSON over a 300-row page of a wide table,
# and a simple query through a pooled connection against a new connection per
# request, on embedded Firebird and PostgreSQL.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
bash scripts/start-postgres.sh >/dev/null
cmake -S . -B build-bench -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF -DNAVRO_BENCH=ON >/dev/null
cmake --build build-bench -j"$(nproc)" --target RowsToJsonBench ConnectionBench >/dev/null
build-bench/bench/RowsToJsonBench --benchmark_min_time=1
build-bench/bench/ConnectionBench --benchmark_min_time=1
