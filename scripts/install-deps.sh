#!/usr/bin/env bash
# Installs every Debian 12 package the server, its tests and benchmarks need.
# Idempotent: packages already present are left alone.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config git ccache
  clang-14 libclang-rt-14-dev
  libboost1.81-dev libboost-json1.81-dev libssl-dev libfmt-dev
  libpq-dev postgresql postgresql-client
  firebird-dev libfbclient2 firebird3.0-server-core firebird3.0-utils
  unixodbc unixodbc-dev odbc-postgresql
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  libcrypt-dev
  libhiredis-dev redis-server
  libturbojpeg0-dev libpng-dev
  libcairo2-dev fonts-liberation poppler-utils
  wrk openssl curl procps iproute2
  nginx-light nodejs python3
  g++-mingw-w64-x86-64
)
# npm ships inside some builds of nodejs (NodeSource's) and as its own
# package in Debian's: ask for it only where the command is missing.
command -v npm >/dev/null 2>&1 || PACKAGES+=(npm)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
