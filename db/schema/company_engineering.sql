-- Product engineering data of one company: technical sheets, operation
-- sequences, piece prices and measurement tables. Notation as in shared.sql;
-- {EMP} is the company suffix ("_001").

-- Size ranges that technical-sheet lines may name.
CREATE TABLE PCPFAIXA{EMP} (
  FAIXA VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  PRIMARY KEY (FAIXA)
);

-- Technical-sheet lines: what one part of a product (or prototype: CODIGO
-- holds the prototype number then) consumes of one input. TIPO "P": the input
-- is a finished product, "M": a raw material. ID numbers the lines of a
-- product and is kept for life.
CREATE TABLE PCPFT2{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  INSUMO VARCHAR(15) NOT NULL,
  ID INTEGER NOT NULL,
  PARTE VARCHAR(5),
  CONSUMO NUMERIC(15,4),
  APLICACAO VARCHAR(5),
  FAIXA VARCHAR(5),
  PRECO NUMERIC(15,4),
  TIPO CHAR(1),
  POSICAO VARCHAR(20),
  SETOR VARCHAR(5),
  DEPOSITO VARCHAR(5),
  PRIMARY KEY (CODIGO, INSUMO, ID)
);

-- The input colour of a sheet line for each product colour; COR_I "*****"
-- means that no input colour is chosen.
CREATE TABLE PCPFT3{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  INSUMO VARCHAR(15) NOT NULL,
  ID INTEGER NOT NULL,
  COR VARCHAR(10) NOT NULL,
  COR_I VARCHAR(10),
  APLICACAO VARCHAR(5),
  FAIXA VARCHAR(5),
  PRIMARY KEY (CODIGO, INSUMO, ID, COR)
);

-- A production order's copy of the sheet lines of its product (NUMERO is the
-- OF1 order), with the consumption per active piece.
CREATE TABLE PCPFTOF{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  ID INTEGER NOT NULL,
  PARTE VARCHAR(5),
  SETOR VARCHAR(5),
  INSUMO VARCHAR(15),
  TIPO CHAR(1),
  COR VARCHAR(10),
  COR_I VARCHAR(10),
  CONSUMO NUMERIC(15,4)
);
CREATE INDEX IDX_PCPFTOF_NUMERO{EMP} ON PCPFTOF{EMP} (NUMERO);

-- The operation sequence of a product: one step per ORDEM. GRUPO is the
-- machine group; PERC the step's share; DATA when it was last written.
CREATE TABLE PCPSEQPROC{EMP} (
  PRODUTO VARCHAR(15) NOT NULL,
  ORDEM INTEGER NOT NULL,
  OPERACAO VARCHAR(6),
  GRUPO VARCHAR(10),
  PERC NUMERIC(9,2),
  TEMPO NUMERIC(12,4),
  OBSERVACAO VARCHAR(200),
  DATA DATE,
  PRIMARY KEY (PRODUTO, ORDEM)
);

-- Piece prices: the price of a product's part in a sector, per price table
-- (NUMERO), colour and size. An empty COR or TAM applies to every colour or
-- size; a row is stored once.
CREATE TABLE TABELA{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  NUMERO VARCHAR(5) NOT NULL,
  PARTE VARCHAR(5) NOT NULL,
  SETOR VARCHAR(5) NOT NULL,
  COR VARCHAR(10) NOT NULL,
  TAM VARCHAR(6) NOT NULL,
  PRECO NUMERIC(15,4),
  OBSERVACAO VARCHAR(200),
  PRIMARY KEY (CODIGO, NUMERO, PARTE, SETOR, COR, TAM)
);

-- Measurement tables: one row per product, part, measure (ORDEM) and size.
CREATE TABLE PCP_MEDIDAS{EMP} (
  CODIGO VARCHAR(15) NOT NULL,
  PARTE VARCHAR(5) NOT NULL,
  ORDEM INTEGER NOT NULL,
  TAM VARCHAR(6) NOT NULL,
  ABREV VARCHAR(10),
  DESCRICAO VARCHAR(100),
  TOLERANCIA NUMERIC(9,2),
  MEDIDA NUMERIC(9,2),
  PRIMARY KEY (CODIGO, PARTE, ORDEM, TAM)
);
