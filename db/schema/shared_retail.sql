-- The tills of the shop counter: one row per user, with the till number
-- (CONTA) and the deposit the till sells from. One table for all companies
-- (listed in ARQLOCAL by the demo data).
CREATE TABLE VENDA_CAIXA (
  USUARIO VARCHAR(30) NOT NULL,
  CONTA VARCHAR(10),
  DEPOSITO VARCHAR(5),
  PRIMARY KEY (USUARIO)
);
INSERT INTO ARQLOCAL (ARQUIVO) VALUES ('VENDA_CAIXA');
