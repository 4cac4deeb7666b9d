-- Invoice tables kept once per company: the documents an invoice refers to,
-- the natures of operation and fiscal document types, the electronic-invoice
-- XML, the carriers' tracking entries.
-- Notation as in shared.sql; {EMP} is the company suffix ("_001").

-- Documents an invoice refers to (the keys of the invoices it returns or
-- completes, receipts of a shop's till).
CREATE TABLE NOTA_REF{EMP} (
  FATURA VARCHAR(10) NOT NULL,
  DOCTO VARCHAR(60) NOT NULL,
  PRIMARY KEY (FATURA, DOCTO)
);

-- Natures of operation. TP_BASE groups them (sale, return, sample ...).
CREATE TABLE NATUREZA{EMP} (
  NATUREZA VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  TP_BASE VARCHAR(2),
  PRIMARY KEY (NATUREZA)
);

-- Fiscal document types; ABREVI is the model number ("55" NF-e, "65" NFC-e).
CREATE TABLE TIPO_FISCAL{EMP} (
  CODIGO VARCHAR(3) NOT NULL,
  DESCRICAO VARCHAR(60),
  ABREVI VARCHAR(5),
  PRIMARY KEY (CODIGO)
);

-- The XML of each electronic invoice by its key. TIPO_EMISSAO "0" marks the
-- authorised invoice itself; other values hold its events (cancellation,
-- correction letter).
CREATE TABLE NOTA_XML{EMP} (
  CHAVE VARCHAR(44) NOT NULL,
  TIPO_EMISSAO CHAR(1) NOT NULL,
  XML @TEXT@,
  PRIMARY KEY (CHAVE, TIPO_EMISSAO)
);

-- Tracking entries that carriers report for the documents they carry.
-- NOTA is the invoice, CODTRAN the carrier (TABTRAN.CODIGO).
CREATE TABLE TRANS_RASTREIO{EMP} (
  CODTRAN VARCHAR(6) NOT NULL,
  DOCUMENTO VARCHAR(20) NOT NULL,
  NOTA VARCHAR(10),
  DATA DATE NOT NULL,
  HORA TIME NOT NULL,
  LISTA VARCHAR(20),
  SERVICO VARCHAR(60),
  OBSERVACAO VARCHAR(200),
  PRIMARY KEY (CODTRAN, DOCUMENTO, DATA, HORA)
);
CREATE INDEX IDX_TRANS_RASTREIO_DATA{EMP} ON TRANS_RASTREIO{EMP} (DATA);
