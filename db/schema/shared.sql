-- ERP tables that exist once for all companies.
--
-- Source notation, rendered per engine by navro::db::RenderSchema:
--   types    VARCHAR(n), CHAR(n), SMALLINT, INTEGER, BIGINT, NUMERIC(p,s),
--            DOUBLE PRECISION, DATE, TIME, TIMESTAMP are written as both engines
--            spell them; @TEXT@ is a text blob, @BINARY@ a binary blob.
--   names    unquoted and upper case (PostgreSQL folds them to lower case).
--   limits   identifiers of at most 31 characters (Firebird).
-- Statements end with ";". No foreign keys: the ERP keeps its tables loosely coupled.

-- Tables that keep one physical name whatever the company. The server reads
-- this list at the start of every request: a logical table name found here
-- (after dropping a "_NNN" company suffix from the stored name) resolves to the
-- stored name; any other logical name resolves to NAME_NNN of the company.
CREATE TABLE ARQLOCAL (
  ARQUIVO VARCHAR(31) NOT NULL,
  PRIMARY KEY (ARQUIVO)
);

-- Company parameters, read by type, number and company code (without "_").
CREATE TABLE EMP_PARAM (
  TIPO VARCHAR(20) NOT NULL,
  CODIGO INTEGER NOT NULL,
  EMPRESA VARCHAR(3) NOT NULL,
  VALOR VARCHAR(500),
  DESCRICAO VARCHAR(200),
  PRIMARY KEY (TIPO, CODIGO, EMPRESA)
);

-- Audit log: one row per change made through the ERP or this server.
CREATE TABLE LOG (
  USUARIO VARCHAR(30),
  DATA DATE,
  HORA TIME,
  TELA VARCHAR(100),
  DESCRICAO VARCHAR(1000),
  EMPRESA VARCHAR(4),
  CHAVE VARCHAR(100),
  OPERACAO VARCHAR(20),
  FORMULARIO VARCHAR(60)
);
CREATE INDEX IDX_LOG_DATA ON LOG (DATA);
CREATE INDEX IDX_LOG_CHAVE ON LOG (CHAVE);

-- Companies; EMP_PAT is the code with its leading "_" ("_001").
CREATE TABLE EMPRESA (
  EMP_PAT VARCHAR(4) NOT NULL,
  EMP_NOME VARCHAR(60),
  EMP_FANTASIA VARCHAR(60),
  EMP_CNPJ VARCHAR(18),
  EMP_IE VARCHAR(20),
  EMP_CEP VARCHAR(9),
  EMP_CIDADE VARCHAR(60),
  EMP_ESTADO CHAR(2),
  EMP_BAIRRO VARCHAR(60),
  EMP_ENDERECO VARCHAR(100),
  EMP_NUMERO VARCHAR(10),
  EMP_FONE VARCHAR(20),
  EMP_EMAIL VARCHAR(100),
  PRIMARY KEY (EMP_PAT)
);

-- Users of the ERP. SENHA holds the 11-character password digest; TOKEN the
-- user's current token (app token, configured token or the permanent token),
-- NULL or empty when none; DT_ACESSO the last activity under an app token.
-- The user's mail sender (EMAIL is the sender address): SERVIDOR, PORTA,
-- USUARIO_EMAIL and SENHA_EMAIL (a secret: never logged or answered), and the
-- one-letter flags AUTENT_EMAIL (authentication) and SEGURO_EMAIL (TLS).
CREATE TABLE ACESSO_USUARIOS (
  CODIGO VARCHAR(10) NOT NULL,
  NOME VARCHAR(60) NOT NULL,
  EMAIL VARCHAR(100),
  SENHA VARCHAR(20),
  TIPO VARCHAR(10),
  TOKEN VARCHAR(100),
  DT_ACESSO TIMESTAMP,
  CODREP VARCHAR(6),
  CODFUN VARCHAR(6),
  ATIVO CHAR(1),
  DT_CADASTRO DATE,
  SERVIDOR VARCHAR(100),
  SENHA_EMAIL VARCHAR(100),
  PORTA INTEGER,
  AUTENT_EMAIL CHAR(1),
  SEGURO_EMAIL CHAR(1),
  USUARIO_EMAIL VARCHAR(100),
  PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_ACESSO_USUARIOS_TOKEN ON ACESSO_USUARIOS (TOKEN);
CREATE INDEX IDX_ACESSO_USUARIOS_NOME ON ACESSO_USUARIOS (NOME);

-- Which user may work in which company (code without "_"); ATIVO "N" switches
-- the access off, NULL or anything else leaves it on.
CREATE TABLE ACESSO_EMPRESA (
  USUARIO VARCHAR(10) NOT NULL,
  EMPRESA VARCHAR(3) NOT NULL,
  ATIVO CHAR(1),
  PRIMARY KEY (USUARIO, EMPRESA)
);

-- Per-user route rights: METODO is a route path without its leading slash
-- ("PEDIDOLISTA"). A user without rows here may call every route.
CREATE TABLE ACESSO_METODO (
  CODIGO VARCHAR(10) NOT NULL,
  METODO VARCHAR(150) NOT NULL,
  PRIMARY KEY (CODIGO, METODO)
);

-- The ERP's menu: one row per screen (form), keyed by its menu level.
CREATE TABLE ACESSO_MENU (
  NIVEL VARCHAR(20) NOT NULL,
  NOME_FORM VARCHAR(60),
  DESCRICAO VARCHAR(100),
  PRIMARY KEY (NIVEL)
);

-- Per-user rights on the ERP's screens (LOCAL = ACESSO_MENU.NIVEL); "S"/"N" flags.
CREATE TABLE ACESSO (
  USUARIO VARCHAR(10) NOT NULL,
  LOCAL VARCHAR(20) NOT NULL,
  CONSULTA CHAR(1),
  ALTERA CHAR(1),
  EXCLUI CHAR(1),
  INCLUI CHAR(1),
  PRIMARY KEY (USUARIO, LOCAL)
);

-- LOG exists once; listing it here makes reads of the logical table LOG find
-- the same table the audit log is written to.
INSERT INTO ARQLOCAL (ARQUIVO) VALUES ('LOG');
