#!/usr/bin/env bash
# Compile-checks the Windows-only sources (src/**/Windows*.cpp) with the
# mingw-w64 cross compiler, since the Linux build leaves them out.
# Usage: scripts/check-windows.sh     (exits non-zero when a file fails)
set -euo pipefail
cd "$(dirname "$0")/.."

CXX=""
for candidate in x86_64-w64-mingw32-g++-posix x86_64-w64-mingw32-g++-win32 x86_64-w64-mingw32-g++; do
  if command -v "$candidate" >/dev/null 2>&1; then CXX="$candidate"; break; fi
done
if [[ -z "$CXX" ]]; then
  echo "check-windows: no mingw-w64 C++ compiler found (install g++-mingw-w64-x86-64)" >&2
  exit 2
fi

mapfile -t files < <(find src -type f -name 'Windows*.cpp' | sort)
if [[ ${#files[@]} -eq 0 ]]; then
  echo "check-windows: no Windows sources found"
  exit 0
fi

failed=0
for file in "${files[@]}"; do
  if "$CXX" -std=c++20 -Isrc -Wall -Wextra -Wno-unused-parameter -fsyntax-only "$file"; then
    echo "ok    $file"
  else
    echo "FAIL  $file" >&2
    failed=1
  fi
done
exit "$failed"
