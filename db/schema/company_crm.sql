-- Customer contact log, customer groups and the representatives' ledger, kept
-- once per company. Notation as in shared.sql; {EMP} is the company suffix
-- ("_001").

-- Contacts with customers: who was contacted, about what, how and why.
-- NUMERO is a zero-padded 6-digit text; TIPO is the channel ("0" telephone,
-- "1" e-mail, "2" visit, "3" other, "4" letter, "5" social networks, "6"
-- messaging app); MOTIVO is a MENSAGEM code; DATA is when the contact was
-- recorded, DT_CONTATO/HR_CONTATO when it took place.
CREATE TABLE CONTATO_MOV{EMP} (
  NUMERO VARCHAR(6) NOT NULL,
  DATA TIMESTAMP,
  DT_CONTATO DATE,
  HR_CONTATO TIME,
  DT_CONCLUSAO DATE,
  CODCLI VARCHAR(6),
  CONTATO VARCHAR(60),
  ASSUNTO VARCHAR(100),
  MOTIVO VARCHAR(5),
  TP_CONTATO CHAR(1),
  TIPO CHAR(1),
  USUARIO VARCHAR(30),
  OBSERVACAO @TEXT@,
  USUARIO_DEST VARCHAR(30),
  DOCTO VARCHAR(20),
  PRIMARY KEY (NUMERO)
);
CREATE INDEX IDX_CONTATO_MOV_DATA{EMP} ON CONTATO_MOV{EMP} (DATA);
CREATE INDEX IDX_CONTATO_MOV_CODCLI{EMP} ON CONTATO_MOV{EMP} (CODCLI);

-- Follow-ups of a contact, numbered 1, 2, ... within it. DT_RETORNO is the
-- date of the next follow-up (30/12/1899, the zero date, for none).
CREATE TABLE CONTATO_ITEM{EMP} (
  NUMERO VARCHAR(6) NOT NULL,
  ORDEM INTEGER NOT NULL,
  DATA DATE,
  HORA TIME,
  DT_RETORNO DATE,
  USUARIO VARCHAR(30),
  DESCRICAO @TEXT@,
  PRIMARY KEY (NUMERO, ORDEM)
);

-- Customer groups (ENTIDADE.GRUPO). ANALISE "S" sends the group's orders to
-- credit analysis.
CREATE TABLE GRUPO_CLI{EMP} (
  CODIGO VARCHAR(5) NOT NULL,
  DESCRICAO VARCHAR(60),
  DESCONTO NUMERIC(9,2),
  ANALISE CHAR(1),
  PRIMARY KEY (CODIGO)
);

-- Ledger entries of representatives: CODCLI is the representative's code
-- (REPRESEN.CODREP). TIPO "R" is a commission credit, "E" an extra entry;
-- other kinds belong to other ledgers. PAGO "S" once paid on DT_PAGO; OP is
-- the production or sales document the entry came from.
CREATE TABLE FACCAO4{EMP} (
  CODIGO INTEGER NOT NULL,
  DT_LAN DATE,
  DT_PAGO DATE,
  CODCLI VARCHAR(6),
  VALOR NUMERIC(15,2),
  OP VARCHAR(10),
  DESCRICAO VARCHAR(100),
  PAGO CHAR(1),
  TIPO CHAR(1),
  PRIMARY KEY (CODIGO)
);
CREATE INDEX IDX_FACCAO4_CODCLI{EMP} ON FACCAO4{EMP} (CODCLI, DT_LAN);
