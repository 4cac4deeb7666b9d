-- Demo tills: user DEMO sells at till 01 from deposit 001.
INSERT INTO VENDA_CAIXA (USUARIO, CONTA, DEPOSITO) VALUES ('DEMO', '01', '001');
