#!/usr/bin/env bash
# The sales-force data load: GET /CarregaDados of a configuration with 5,000
# products (with 2 sizes each in PA_ITEN and one price each) and 2,000
# customers of the representative, on embedded Firebird (ERP and
# configurator). Prints the time of each of RUNS loads, the answer's size and
# the server's peak resident memory (VmHWM) after the loads.
# Usage: bench/cargasfa.sh [runs (default 5)]
#   BUILD_DIR  Release build folder (default build-foundation)
set -euo pipefail
cd "$(dirname "$0")/.."
RUNS=${1:-5}
BUILD=${BUILD_DIR:-build-foundation}
TOKEN=demo-token-001
source bench/common.sh

prepare_demo_benchmark cargasfa

CONFIG_FDB="$WORK/CONFIG.FDB"
write_config_ini() {
  mkdir -p "$WORK/fb/Configurador"
  printf '[Banco]\nBanco=FIREBIRD\nServidor=\nbase=%s\nusuario=SYSDBA\n' "$CONFIG_FDB" > "$WORK/fb/Configurador/Config.ini"
}
write_config_ini
# The first start creates the configurator database with its demo data.
start_demo_server fb
stop_tracked

# Configuration 9: 5,000 products, 10,000 grid rows, 5,000 prices, 2,000 customers of 000001.
isql-fb -user SYSDBA -q "$CONFIG_FDB" >/dev/null <<'SQL'
SET TERM ^ ;
EXECUTE BLOCK AS
DECLARE I INTEGER = 1;
BEGIN
  INSERT INTO CONFIG (CONF_CODIGO, CONF_DESCRICAO, CONF_DTLIBERACAO, CONF_DTVALIDADE, CONF_IDTPITEM, CONF_EMPPAT)
  VALUES (9, 'BENCH', CURRENT_DATE, CURRENT_DATE + 365, 'P', '_001');
  WHILE (I <= 5000) DO BEGIN
    INSERT INTO PRODUTO (PROD_CONF, PROD_CODI, PROD_DESC, PROD_REFE, PROD_UNID, PROD_PESO, PROD_COLECAO, PROD_OBSERVACAO)
    VALUES (9, 'P' || LPAD(:I, 6, '0'), 'PRODUTO DE TESTE NUMERO ' || :I, 'REF' || :I, 'PC', 0.2, '01', 'OBSERVACAO DO PRODUTO');
    INSERT INTO PA_ITEN (PAIT_CONFIG, PAIT_CODI, PAIT_COR, PAIT_TAM, PAIT_DSCOR, PAIT_IDESGOTADO, PAIT_FAIXA_TAM, PAIT_POS_TAM, PAIT_BLOQUEIA_EST)
    VALUES (9, 'P' || LPAD(:I, 6, '0'), '000001', 'P', 'BRANCO', 'N', '01', 1, 'N');
    INSERT INTO PA_ITEN (PAIT_CONFIG, PAIT_CODI, PAIT_COR, PAIT_TAM, PAIT_DSCOR, PAIT_IDESGOTADO, PAIT_FAIXA_TAM, PAIT_POS_TAM, PAIT_BLOQUEIA_EST)
    VALUES (9, 'P' || LPAD(:I, 6, '0'), '000001', 'M', 'BRANCO', 'N', '01', 2, 'N');
    INSERT INTO TABPRE_PRODUTO (PREC_CONFIG, PREC_TABELA, PREC_PRODUTO, PREC_FAIXA_TAM, PREC_FAIXA, PREC_QTDMINIMA, PREC_QTDMAXIMA, PREC_PRECO, PREC_PRECO_ORI)
    VALUES (9, '001', 'P' || LPAD(:I, 6, '0'), '01', '1', 1, 99999, 49.9, 49.9);
    IF (I <= 2000) THEN
      INSERT INTO CLIENTE (CLI_CODI, CLI_NOME, CLI_FANT, CLI_CNPJ, CLI_TELE, CLI_MAIL, CLI_ENDE, CLI_NEND, CLI_BAIR, CLI_TIPO,
        CLI_CEP, CLI_UF, CLI_DTCA, CLI_NOMCID, CLI_NRDIAS, CLI_IDSTATUS, CLI_PRZMEDIO, CLI_CODREP, CLI_IDENVIADO)
      VALUES ('C' || LPAD(:I, 4, '0'), 'CLIENTE DE TESTE ' || :I, 'FANTASIA ' || :I, '00.000.000/0001-00', '(47) 3333-0000',
        'cliente@example.com', 'RUA DE TESTE', '100', 'CENTRO', 'J', '89000-000', 'SC', CURRENT_DATE, 'BLUMENAU', 0, 'A', 30,
        '000001', 'N');
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
SQL

start_demo_server fb
printf 'loads of configuration 9 (5,000 products, 2,000 customers), embedded Firebird\n'
for i in $(seq "$RUNS"); do
  curl -s -o "$WORK/carga.json" -w "run $i: %{time_total} s, %{size_download} bytes, status %{http_code}\n" \
    -H "token: $TOKEN" "$URL/CarregaDados?codrep=000001&config=9&recarga_cliente=true"
done
printf 'server peak RSS: %s\n' "$(awk '/VmHWM/ {print $2, $3}' "/proc/$SERVER/status")"
