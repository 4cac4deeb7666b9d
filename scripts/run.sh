#!/usr/bin/env bash
# Builds the server and runs it in the foreground on the embedded Firebird
# database (created with demo data on first start). Ctrl+C stops it.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DNAVRO_TESTS=OFF >/dev/null
cmake --build build -j"$(nproc)" --target NAVROServidorAPL navro_demopictures navro_demoinvoices navro_openapi

# A first run gets a VX.ini beside the binary: port 9000, the admin port 9001
# on loopback (API description and documentation page), an embedded Firebird
# database file in build/dados and the picture store in build.
if ! ls build | grep -qi '^vx\.ini$'; then
  mkdir -p build/dados
  cat > build/VX.ini <<INI
[Servico2]
Porta=9000
PortaAdmin=9001
Empresa=001

[Banco]
Banco=FIREBIRD
Servidor=
base=$(pwd)/build/dados/NAVRO.FDB
usuario=SYSDBA
senha=masterkey

[Caminho]
path=$(pwd)/build
INI
fi
# ... and the configurator's Config.ini: the sales-force configurator database,
# an embedded Firebird file beside the ERP's (created with demo data on first start).
if [ -z "$(find build -maxdepth 2 -ipath 'build/configurador/config.ini')" ]; then
  mkdir -p build/Configurador build/dados
  cat > build/Configurador/Config.ini <<INI
[Banco]
Banco=FIREBIRD
Servidor=
base=$(pwd)/build/dados/CONFIG.FDB
usuario=SYSDBA
senha=masterkey

[Email]
Envia=N
INI
fi
# The demo product's pictures (files already there are kept).
build/navro_demopictures build >/dev/null
# The demo invoice's XML and PDF files (files already there are kept).
build/navro_demoinvoices build >/dev/null
exec build/NAVROServidorAPL
