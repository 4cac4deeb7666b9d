-- Customer tables kept once per company: the contacts of a customer, the
-- links between customers and representatives, and the receivables.
-- Notation as in shared.sql; {EMP} is the company suffix ("_001").

-- Contacts of a customer, numbered 1, 2, ... per customer (ORDEM). TIPO is
-- the contact's role as the ERP codes it ("3": receives the bank slips).
-- DT_NASC holds 1899-12-30 when the birth date is unknown.
CREATE TABLE CONTATO{EMP} (
  CODCLI VARCHAR(6) NOT NULL,
  ORDEM INTEGER NOT NULL,
  NOME VARCHAR(60),
  TIPO VARCHAR(20),
  EMAIL VARCHAR(100),
  FONE VARCHAR(20),
  DT_NASC DATE,
  OBS VARCHAR(200),
  TEXTO @TEXT@,
  PRIMARY KEY (CODCLI, ORDEM)
);

-- Representatives serving a customer, with their commission rates.
CREATE TABLE CLI_COM{EMP} (
  CODCLI VARCHAR(6) NOT NULL,
  CODREP VARCHAR(6) NOT NULL,
  COM1 NUMERIC(9,4),
  COM2 NUMERIC(9,4),
  PRIMARY KEY (CODCLI, CODREP)
);

-- Receivables (duplicatas). The open amount is VALOR2 + JUROS - DESCONTO -
-- VAL_DEV - VALOR_PAGO. STATUS "N" marks a regular receivable; SITUACAO "P"
-- a paid one. BORDERO is the number of the collection batch that sends it to
-- a bank (BORDERO.NUMERO), BANCO that bank, NRBANCO the bank's number of its
-- slip (often the portfolio's convênio followed by a sequence), TAXA the
-- monthly interest percentage charged when it is paid late.
CREATE TABLE RECEBER{EMP} (
  NUMERO VARCHAR(12) NOT NULL,
  FATURA VARCHAR(10),
  CODCLI VARCHAR(6),
  DT_EMISSAO DATE,
  DT_VENCTO DATE,
  VALOR2 NUMERIC(15,2),
  JUROS NUMERIC(15,2),
  DESCONTO NUMERIC(15,2),
  VAL_DEV NUMERIC(15,2),
  VALOR_PAGO NUMERIC(15,2),
  STATUS CHAR(1),
  SITUACAO CHAR(1),
  BANCO VARCHAR(3),
  NRBANCO VARCHAR(30),
  BORDERO INTEGER,
  TAXA NUMERIC(9,4),
  DESPESAS NUMERIC(15,2),
  HISTORICO VARCHAR(5),
  OBS VARCHAR(200),
  URL_PIX VARCHAR(500),
  PRIMARY KEY (NUMERO)
);
CREATE INDEX IDX_RECEBER_CODCLI{EMP} ON RECEBER{EMP} (CODCLI);
