-- Product master data beside PRODUTO, rendered once per company (notation as
-- in shared.sql).

-- The e-commerce title and text of a product.
CREATE TABLE PRODUTO_ECOM{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  TITULO VARCHAR(200),
  DESCRICAO @TEXT@,
  PRIMARY KEY (CODIGO)
);

-- Units a product may be sold in.
CREATE TABLE UNIDADE{EMP} (
  UNIDADE VARCHAR(6) NOT NULL,
  DESCRICAO VARCHAR(60),
  QTDE NUMERIC(15,4),
  PRIMARY KEY (UNIDADE)
);

-- Code values reserved elsewhere (an old system, a customer's catalogue):
-- generated codes of TABELA.CAMPO whose digits equal VALOR are skipped.
CREATE TABLE CODIGOSVALOR{EMP} (
  TABELA VARCHAR(31) NOT NULL,
  CAMPO VARCHAR(31) NOT NULL,
  VALOR VARCHAR(30) NOT NULL,
  PRIMARY KEY (TABELA, CAMPO, VALOR)
);

-- Display order of a product's colours and sizes in the grids 'V', 'V1' and 'V2'.
CREATE TABLE PRODUTO_ORDEM{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  COR VARCHAR(10) NOT NULL,
  TAM VARCHAR(6) NOT NULL,
  TIPO VARCHAR(2) NOT NULL,
  ORDEM INTEGER,
  PRIMARY KEY (CODIGO, COR, TAM, TIPO)
);

-- The colour and size grid of a production order (OF1): QTDE pieces still
-- open, QTDE_B finished.
CREATE TABLE OF_ITEN{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  COR VARCHAR(10) NOT NULL,
  TAM VARCHAR(6) NOT NULL,
  QTDE NUMERIC(15,3),
  QTDE_B NUMERIC(15,3),
  PRIMARY KEY (NUMERO, COR, TAM)
);
