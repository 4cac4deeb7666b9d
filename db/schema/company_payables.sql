-- Payments of receivables and the payables, kept once per company.
-- Notation as in shared.sql; {EMP} is the company suffix ("_001").

-- Payments received for a receivable (RECEBER.NUMERO), one row per payment:
-- VALOR_PAGO the amount paid, VAL_DEV the amount returned, DT_PAGTO the day.
CREATE TABLE RECEBERB{EMP} (
  NUMERO VARCHAR(12) NOT NULL,
  ORDEM INTEGER NOT NULL,
  DT_PAGTO DATE,
  VALOR_PAGO NUMERIC(15,2),
  VAL_DEV NUMERIC(15,2),
  JUROS NUMERIC(15,2),
  DESCONTO NUMERIC(15,2),
  OBS VARCHAR(200),
  PRIMARY KEY (NUMERO, ORDEM)
);

-- Payables (autorizações de pagamento). The open amount is VALOR + JUROS -
-- VAL_PAG - DESCONTO - VAL_DEV. CODCRE is the creditor (ENTIDADE.CODCLI),
-- NUM_OS its class (SUBGRUPO.CODIGO), HISTORICO an HISTCP code. BLOQUEIO:
-- "S" released for payment, "A" awaiting release, "N" blocked.
CREATE TABLE PAGTO{EMP} (
  NUM_AP VARCHAR(10) NOT NULL,
  DOCTO VARCHAR(20),
  NUM_OS VARCHAR(5),
  CODCRE VARCHAR(6),
  DT_EMI DATE,
  DT_VEN DATE,
  VALOR NUMERIC(15,2),
  JUROS NUMERIC(15,2),
  DESCONTO NUMERIC(15,2),
  VAL_PAG NUMERIC(15,2),
  VAL_DEV NUMERIC(15,2),
  HISTORICO VARCHAR(5),
  OBS VARCHAR(200),
  BLOQUEIO CHAR(1),
  PRIMARY KEY (NUM_AP)
);
CREATE INDEX IDX_PAGTO_DT_EMI{EMP} ON PAGTO{EMP} (DT_EMI);
