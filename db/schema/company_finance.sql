-- Finance tables kept once per company: banks, the company's bank accounts
-- and their collection portfolios, the collection batches (borderôs) that
-- send receivables to a bank, and the receivables' situations and histories.
-- Notation as in shared.sql; {EMP} is the company suffix ("_001").

-- Banks by their 3-digit code ("001", "237").
CREATE TABLE CADBAN{EMP} (
  BANCO VARCHAR(3) NOT NULL,
  NOME_BANCO VARCHAR(60),
  PRIMARY KEY (BANCO)
);

-- The company's bank accounts. CONTA is the account number as the bank
-- writes it, with its check digit ("12345-6"); AGENCIA the same for the
-- agency. CNPJ is the tax number of the company that owns the account (the
-- payee of its slips). NR_BANCO is the last slip sequence used on the
-- account; MENSAGEM_2 the place-of-payment line of its slips.
CREATE TABLE CADCONTA{EMP} (
  CONTA VARCHAR(20) NOT NULL,
  BANCO VARCHAR(3),
  AGENCIA VARCHAR(10),
  DESCRICAO VARCHAR(60),
  CNPJ VARCHAR(18),
  AVALISTA VARCHAR(60),
  NR_BANCO VARCHAR(20),
  MENSAGEM_1 VARCHAR(200),
  MENSAGEM_2 VARCHAR(200),
  PRIMARY KEY (CONTA)
);

-- Collection portfolios of an account. CONVENIO is the agreement code with
-- the bank as typed (punctuation allowed); DESCRICAO2 and DESCRICAO3 are the
-- instruction lines of the slip, where "{VALORMULTA}" stands for the fine
-- amount (MULTA percent of the open amount); TIPO is the kind of document
-- ("DM"); NR_BANCO the last slip sequence used on the portfolio.
CREATE TABLE CARTEIRA{EMP} (
  CONTA VARCHAR(20) NOT NULL,
  CARTEIRA VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  GERA_NOSSO CHAR(1),
  ACEITE CHAR(1),
  CONVENIO VARCHAR(20),
  NR_BANCO VARCHAR(20),
  TIPO VARCHAR(5),
  INSTRUCAO_1 VARCHAR(5),
  INSTRUCAO_2 VARCHAR(5),
  DESCRICAO2 VARCHAR(200),
  DESCRICAO3 VARCHAR(200),
  OBSERVACAO VARCHAR(200),
  MULTA NUMERIC(9,4),
  PRIMARY KEY (CONTA, CARTEIRA)
);

-- Batches of documents sent to a bank ("R": receivables, "P": payables),
-- numbered per kind; receivables name their batch in RECEBER.BORDERO.
CREATE TABLE BORDERO{EMP} (
  NUMERO INTEGER NOT NULL,
  TIPO CHAR(1) NOT NULL,
  DATA DATE,
  CONTA VARCHAR(20),
  CARTEIRA VARCHAR(5),
  PRIMARY KEY (NUMERO, TIPO)
);

-- Situations of receivables (RECEBER.SITUACAO).
CREATE TABLE TABSIT{EMP} (
  CODIGO CHAR(1) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (CODIGO)
);

-- Accounting histories of receivables and payables (RECEBER.HISTORICO).
CREATE TABLE HISTCP{EMP} (
  HISTORICO VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (HISTORICO)
);
