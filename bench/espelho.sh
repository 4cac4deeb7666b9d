#!/usr/bin/env bash
# Time and file size of the order document of an order with 200 items,
# rendered in a Release build (no database involved).
# Usage: bench/espelho.sh
#   BUILD_DIR  Release build folder (default build-bench)
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD=${BUILD_DIR:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=Release -DNAVRO_BENCH=ON -DNAVRO_TESTS=OFF >/dev/null
cmake --build "$BUILD" -j2 --target EspelhoBench >/dev/null
"$BUILD/bench/EspelhoBench" --benchmark_min_time=2
