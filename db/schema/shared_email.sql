-- The ERP's e-mail outbox: messages queued by this server and the ERP, sent
-- by a delivery program outside this server. One table for all companies,
-- always named EMAILS.
--   NUM_EMAIL   "YYMMDD" + "HHMMSS" + a counter of at least 4 digits
--   DSDESTINOS, DSCC, DSANEXOS  one entry per line, lines separated by CR
--   IDSTATUS    0 complete; 9 attachments still being copied; 2 attachment
--               folder unreadable
CREATE TABLE EMAILS (
  NUM_EMAIL VARCHAR(20) NOT NULL,
  CODUSUARIO VARCHAR(10),
  DSASSUNTO VARCHAR(250),
  DSDESTINOS @TEXT@,
  DSCC @TEXT@,
  DSCORPO @TEXT@,
  DSANEXOS @TEXT@,
  IDSTATUS SMALLINT,
  DTCRIACAO TIMESTAMP,
  PRIMARY KEY (NUM_EMAIL)
);
