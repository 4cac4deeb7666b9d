-- Dashboard widgets: reports of RELATORIO with TIPO_REL "M".
-- NOME is the widget's title; PERCENTO_WID "S" shows a chart's values as
-- percentages of each series' total; COD_CAMPO orders a widget's fields.
ALTER TABLE RELATORIO ADD NOME VARCHAR(60);
ALTER TABLE RELATORIO ADD PERCENTO_WID CHAR(1);
ALTER TABLE REL_PARAM ADD COD_CAMPO INTEGER;
