-- ERP tables of the sales-force app: the mobile reports and the sync
-- timestamps of the representatives' loads.

-- Report definitions. TIPO_REL "M" marks the reports of the mobile app;
-- CODIGOSQL is the report's SQL (":name" parameters); RESUMIDO "S" shows the
-- result as labelled values, "N" as a grouped list.
CREATE TABLE RELATORIO (
  CODIGO VARCHAR(10) NOT NULL,
  DESCRICAO VARCHAR(100),
  TIPO_REL CHAR(1),
  RESUMIDO CHAR(1),
  TIPO VARCHAR(10),
  CODIGOSQL @TEXT@,
  PRIMARY KEY (CODIGO)
);

-- The columns of a report's result: label, value kind (starting with "1":
-- a number shown with two decimals) and level ("C" header, "D" detail).
CREATE TABLE REL_PARAM (
  COD_REL VARCHAR(10) NOT NULL,
  CAMPO VARCHAR(31) NOT NULL,
  LABEL VARCHAR(60),
  TIPO VARCHAR(10),
  NIVEL_CAMPO CHAR(1),
  PRIMARY KEY (COD_REL, CAMPO)
);

-- The chart of a report: title, chart kind, the columns of both axes and the colour.
CREATE TABLE REL_GRAFICO (
  COD_REL VARCHAR(10) NOT NULL,
  DESC_VIEW VARCHAR(100),
  TIPO INTEGER,
  CP_VALORX VARCHAR(31),
  CP_VALORY VARCHAR(31),
  COR_VIEW VARCHAR(20),
  PRIMARY KEY (COD_REL)
);

-- The date and time of each representative's last completed load per
-- configuration (CONF_CODIGO is the configurator's numeric code).
CREATE TABLE CONFIG_REPRES (
  CONF_CODIGO INTEGER NOT NULL,
  CODREP VARCHAR(6) NOT NULL,
  DTSINCRONIZACAO DATE,
  HRSINCRONIZACAO TIME,
  PRIMARY KEY (CONF_CODIGO, CODREP)
);

-- A menu entry may open a report (RELATORIO.CODIGO); CONSULTA holds "SIM"
-- where a user may consult a report.
ALTER TABLE ACESSO_MENU ADD RELATORIO VARCHAR(10);
ALTER TABLE ACESSO ALTER COLUMN CONSULTA TYPE VARCHAR(3);

-- The company header of the app's documents.
ALTER TABLE EMPRESA ADD EMP_TELEFONE VARCHAR(20);
ALTER TABLE EMPRESA ADD EMP_LOGO @BINARY@;
