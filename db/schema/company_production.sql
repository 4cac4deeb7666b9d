-- Production orders on the shop floor: order types, the sector lots of an
-- order's parts and their return history, flows and machine time postings.

-- Production-order types and the deposit their finished pieces go to.
CREATE TABLE TIPO_OP{EMP} (
  CODIGO VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  DEPOSITO VARCHAR(5),
  PRIMARY KEY (CODIGO)
);

-- Sector lots: the pieces of an order's part (PARTE) that a sector (OP) or an
-- outside workshop (CODCLI) holds. QT_ORIG pieces were received; QUANT,
-- QUANT_2, QUANT_I and QUANT_F were returned, so the balance is QT_ORIG less
-- those four. ID_ANT is the IDENTIFICADOR of the lot the pieces came from;
-- DT_S the day they were sent, DT_R the day they are expected back.
CREATE TABLE FACCAO{EMP} (
  IDENTIFICADOR INTEGER NOT NULL,
  NUMERO VARCHAR(10) NOT NULL,
  OP VARCHAR(5) NOT NULL,
  PARTE VARCHAR(5) NOT NULL,
  MOV INTEGER,
  ID_ANT INTEGER,
  CODCLI VARCHAR(10),
  PEDIDO VARCHAR(10),
  CODIGO VARCHAR(15),
  FLUXO VARCHAR(5),
  COR VARCHAR(10),
  TAM VARCHAR(6),
  QT_ORIG INTEGER DEFAULT 0 NOT NULL,
  QUANT INTEGER DEFAULT 0 NOT NULL,
  QUANT_2 INTEGER DEFAULT 0 NOT NULL,
  QUANT_I INTEGER DEFAULT 0 NOT NULL,
  QUANT_F INTEGER DEFAULT 0 NOT NULL,
  UNITARIO NUMERIC(15,4),
  PRECO NUMERIC(15,4),
  DT_R DATE,
  DT_S DATE,
  PRIMARY KEY (IDENTIFICADOR)
);
CREATE INDEX IDX_FACCAO_NUMERO{EMP} ON FACCAO{EMP} (NUMERO, PARTE, OP);

-- Returns from a sector, one row per lot and movement: the basis of the
-- workshops' payment (PAGO 'S' once paid).
CREATE TABLE FACCAO3{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  PEDIDO VARCHAR(10),
  CODCLI VARCHAR(10),
  CODCLI_ANT VARCHAR(10),
  CODIGO VARCHAR(15),
  COR VARCHAR(10),
  TAM VARCHAR(6),
  QT_ORIG INTEGER,
  QUANT INTEGER,
  QUANT_2 INTEGER,
  QUANT_I INTEGER,
  QUANT_F INTEGER,
  UNITARIO NUMERIC(15,4),
  VALOR NUMERIC(15,2),
  OP VARCHAR(5),
  PAGO CHAR(1),
  PARTE VARCHAR(5),
  DT_LAN DATE,
  MOV INTEGER,
  ID_ANT INTEGER,
  NOTA VARCHAR(10),
  ESTOQUE CHAR(1),
  QUAL VARCHAR(5),
  DEPOSITO VARCHAR(5),
  OBS VARCHAR(200)
);
CREATE INDEX IDX_FACCAO3_NUMERO{EMP} ON FACCAO3{EMP} (NUMERO);

-- Flow headers; BAIXALIVRE 'S' lets pieces move to any free-routing sector.
CREATE TABLE ROTEIRO{EMP} (
  CODIGO VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  BAIXALIVRE CHAR(1),
  PRIMARY KEY (CODIGO)
);

-- The sectors of a flow, visited in ORDEM order.
CREATE TABLE FLUXO{EMP} (
  CODIGO VARCHAR(5) NOT NULL,
  SETOR VARCHAR(5) NOT NULL,
  ORDEM INTEGER NOT NULL,
  PRIMARY KEY (CODIGO, ORDEM)
);

-- Planned end of an order's part in a sector.
CREATE TABLE PCP_MOV{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  PARTE VARCHAR(5) NOT NULL,
  SETOR VARCHAR(5) NOT NULL,
  DT_FIM DATE
);
CREATE INDEX IDX_PCP_MOV_NUMERO{EMP} ON PCP_MOV{EMP} (NUMERO, PARTE, SETOR);

-- Machine time postings of an order: who ran which machine when, why, and
-- how many good (QTDE) and defective (QTDE_DEF) pieces came out. Shop-floor
-- postings also name the work item (CODIGO component, POSICAO, PRODUTO,
-- PROGRAMACAO, MAQUINA the sector); SITUACAO 'I' marks an open posting.
-- Clock times are "HH:MM:SS" texts, HR_TOTAL the elapsed decimal hours.
CREATE TABLE OF_TEMPO{EMP} (
  NUMERO VARCHAR(10) NOT NULL,
  CODIGO VARCHAR(15),
  DATA DATE,
  CODFUN VARCHAR(10),
  HR_INICIO VARCHAR(8),
  HR_FIM VARCHAR(8),
  HR_TOTAL NUMERIC(9,4),
  POSICAO VARCHAR(5),
  PRODUTO VARCHAR(15),
  PROGRAMACAO VARCHAR(10),
  SITUACAO CHAR(1),
  MAQUINA VARCHAR(10),
  MOTIVO VARCHAR(5),
  TURNO VARCHAR(5),
  SETOR VARCHAR(5),
  DESCRICAO VARCHAR(100),
  QTDE NUMERIC(15,3),
  QTDE_DEF NUMERIC(15,3)
);
CREATE INDEX IDX_OF_TEMPO_NUMERO{EMP} ON OF_TEMPO{EMP} (NUMERO);
