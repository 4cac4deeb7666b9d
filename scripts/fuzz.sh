#!/usr/bin/env bash
# Builds the libFuzzer targets (fuzz/*_fuzzer.cpp) with clang and runs each
# for a bounded time on its seed corpus (fuzz/corpus/<target>) and on the
# inputs of past findings (fuzz/regressions/<target>), which libFuzzer runs
# first, every one of them. Fails on any crash, leak, timeout or
# out-of-memory; the input that caused it is kept in the build folder's
# fuzz/findings. New inputs the fuzzers discover go to a temporary folder, so
# the tree stays clean.
#   NAVRO_FUZZ_SECONDS    seconds per target (default 30)
#   NAVRO_FUZZ_BUILD_DIR  build folder (default build-fuzz)
set -euo pipefail
cd "$(dirname "$0")/.."

# scripts/test.sh has installed them already when it calls this script.
[ -n "${NAVRO_DEPS_READY:-}" ] || bash scripts/install-deps.sh

BUILD_DIR=${NAVRO_FUZZ_BUILD_DIR:-build-fuzz}
SECONDS_EACH=${NAVRO_FUZZ_SECONDS:-30}
CC=clang-14 CXX=clang++-14 cmake -S . -B "$BUILD_DIR" -DCMAKE_BUILD_TYPE=Debug -DNAVRO_FUZZ=ON -DNAVRO_TESTS=OFF \
  >/dev/null
cmake --build "$BUILD_DIR" -j"$(nproc)" --target fuzzers

export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export LSAN_OPTIONS=${LSAN_OPTIONS:-suppressions=$(pwd)/scripts/lsan.supp}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
LIMITS=(-timeout=5 -rss_limit_mb=2048)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
findings="$(pwd)/$BUILD_DIR/fuzz/findings"
mkdir -p "$findings"

failed=()
for source in fuzz/*_fuzzer.cpp; do
  name=$(basename "$source" .cpp)
  fuzzer="$BUILD_DIR/fuzz/$name"
  regressions="fuzz/regressions/$name"
  corpus="$work/$name"
  mkdir -p "$corpus"
  cp -r "fuzz/corpus/$name/." "$corpus/"
  # libFuzzer adds new inputs to the first folder only: the temporary copy.
  folders=("$corpus")
  [ -d "$regressions" ] && folders+=("$regressions")

  echo "== $name: ${SECONDS_EACH}s"
  if ! "$fuzzer" "${LIMITS[@]}" -max_total_time="$SECONDS_EACH" -artifact_prefix="$findings/$name-" \
      "${folders[@]}" >"$work/$name.log" 2>&1; then
    tail -n 80 "$work/$name.log"
    failed+=("$name")
    continue
  fi
  grep -E '^(Done|#[0-9]+ *DONE)' "$work/$name.log" | tail -n 1 || true
done

if [ ${#failed[@]} -gt 0 ]; then
  echo "Fuzzing found faults in: ${failed[*]} (inputs in $findings)" >&2
  exit 1
fi
echo "Fuzzing: no findings."
