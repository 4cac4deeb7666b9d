-- Shop-floor work of production orders, per company ({EMP} the table suffix).

-- Work items: the work of an order in a sector, per product, component
-- (CODIGO) and position. QTDE planned, QTDE_B done; SITUACAO 'A' not
-- started, 'I' in progress (by CODFUN), 'P' partly and 'B' wholly done.
-- LOCAL 'Retrabalho' marks rework items, which may repeat the keys of the
-- item they rework: there is no primary key.
CREATE TABLE OF_SETOR{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  PRODUTO VARCHAR(15),
  CODIGO VARCHAR(15),
  POSICAO VARCHAR(5),
  SETOR VARCHAR(5),
  SITUACAO CHAR(1),
  CODFUN VARCHAR(10),
  PROGRAMACAO VARCHAR(10),
  ORDEM INTEGER,
  QTDE NUMERIC(15,3),
  QTDE_B NUMERIC(15,3),
  DT_BAIXA DATE,
  DT_INICIO DATE,
  LOCAL VARCHAR(20)
);
CREATE INDEX IDX_OF_SETOR_NUMERO{EMP} ON OF_SETOR{EMP} (NUMERO, CODIGO, SETOR);

-- Piece-rate production of employees: QTDE pieces of operation OPERACAO in
-- package SEQUENCIA of an order, worth MINUTOS per piece.
CREATE TABLE PRODUCAO1{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  PARTE VARCHAR(5),
  DATA_EMI DATE,
  FUNCIONARIO VARCHAR(10),
  MINUTOS NUMERIC(9,4),
  OPERACAO VARCHAR(6),
  QTDE NUMERIC(15,3),
  SEQUENCIA VARCHAR(10)
);
CREATE INDEX IDX_PRODUCAO1_NUMERO{EMP} ON PRODUCAO1{EMP} (NUMERO, OPERACAO, SEQUENCIA);

-- Technical-sheet lines: component CODIGO2 at position POSICAO of product
-- CODIGO; TIPO 'P' when the component is a product, 'M' a material.
CREATE TABLE PCPFT{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  CODIGO2 VARCHAR(15) NOT NULL,
  POSICAO VARCHAR(5) NOT NULL,
  TIPO CHAR(1),
  PRIMARY KEY (CODIGO, CODIGO2, POSICAO)
);
