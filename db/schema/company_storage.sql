-- Storage places and the goods that carry their place, kept once per company.
-- Notation as in shared.sql; {EMP} is the company suffix ("_001").

-- Storage places (shelves, bins, racks). TIPO says what a place takes:
-- "EXP" shipping boxes, "PCP" production packages, "EST" stock (raw-material
-- lots and finished products), "TNG" dyeing lots; other values may exist.
CREATE TABLE LOCAL{EMP} (
  CODIGO VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(100),
  TIPO VARCHAR(3),
  PRIMARY KEY (CODIGO)
);

-- Production packages of the production orders; LOCAL is the place the
-- package lies in (empty: none).
CREATE TABLE PCP_PACOTE{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  SETOR VARCHAR(5) NOT NULL,
  PARTE VARCHAR(5) NOT NULL,
  MOV INTEGER NOT NULL,
  PACOTE VARCHAR(10) NOT NULL,
  QTDE NUMERIC(15,3),
  LOCAL VARCHAR(10),
  PRIMARY KEY (NUMERO, SETOR, PARTE, MOV, PACOTE)
);
CREATE INDEX IDX_PCP_PACOTE_LOCAL{EMP} ON PCP_PACOTE{EMP} (LOCAL);

-- Dyeing programmes and their lots (PARTIDA); LOCAL as above.
CREATE TABLE TNG_PROG{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  PARTIDA VARCHAR(10) NOT NULL,
  LOCAL VARCHAR(10),
  PRIMARY KEY (NUMERO, PARTIDA)
);
CREATE INDEX IDX_TNG_PROG_LOCAL{EMP} ON TNG_PROG{EMP} (LOCAL);
