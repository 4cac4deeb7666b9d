#!/usr/bin/env bash
# Cost of the token and route-permission filters per request: GET
# /Cor?offset=20 with the demo token through the pipeline with and without
# them (and for a user restricted by ACESSO_METODO), in-process, on embedded
# Firebird and PostgreSQL, in one run.
# Usage: bench/security.sh [extra Google Benchmark flags]
# BUILD_DIR chooses the build folder (default build-bench).
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD_DIR=${BUILD_DIR:-build-bench}
bash scripts/install-deps.sh
bash scripts/start-postgres.sh >/dev/null
cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF -DNAVRO_BENCH=ON >/dev/null
cmake --build "$BUILD_DIR" -j2 --target SecurityBench >/dev/null

# The services find their database through VX.ini beside the executable:
# run a copy from a folder of its own.
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
cp "$BUILD_DIR/bench/SecurityBench" "$WORK/"
"$WORK/SecurityBench" --benchmark_min_time=2 "$@"
