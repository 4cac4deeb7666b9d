-- Demo approval limits (VALIDA_CAMPO, TIPO "2" = purchase orders):
--   001 DEMO      5000.00 (its greatest row of kind 2; the other kind is ignored)
--   002 VENDEDOR  0: no limit
--   003 GESTOR    no row: no limit
INSERT INTO VALIDA_CAMPO (USUARIO, TIPO, VALOR) VALUES ('001', '2', 5000.00);
INSERT INTO VALIDA_CAMPO (USUARIO, TIPO, VALOR) VALUES ('001', '2', 1000.00);
INSERT INTO VALIDA_CAMPO (USUARIO, TIPO, VALOR) VALUES ('001', '1', 900000.00);
INSERT INTO VALIDA_CAMPO (USUARIO, TIPO, VALOR) VALUES ('002', '2', 0);
