-- Purchasing tables that exist once for all companies.
-- Notation as in shared.sql.

-- Limits per user (USUARIO = ACESSO_USUARIOS.CODIGO) and kind: TIPO "2" is
-- the purchase-order approval limit. A user may hold several rows of a kind;
-- the greatest VALOR counts.
CREATE TABLE VALIDA_CAMPO (
  USUARIO VARCHAR(10) NOT NULL,
  TIPO VARCHAR(5) NOT NULL,
  VALOR NUMERIC(15,2)
);
CREATE INDEX IDX_VALIDA_CAMPO_USUARIO ON VALIDA_CAMPO (USUARIO, TIPO);
