// Rendering of the SQL sources under db/ for one engine and set of companies.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "Platform/Db/Schema.h"
#include "Platform/Db/SchemaSources.h"

namespace navro::db {
namespace {

std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (std::size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + what.size())) ++n;
  return n;
}

// Names of the tables a script creates, upper case as written.
std::set<std::string> CreatedTables(const std::string& script) {
  std::set<std::string> names;
  std::regex create(R"(CREATE TABLE ([A-Z0-9_]+))");
  for (std::sregex_iterator it(script.begin(), script.end(), create), end; it != end; ++it) names.insert((*it)[1]);
  return names;
}

TEST(SchemaRender, BlobTokensBecomeEachEnginesTypes) {
  struct Case {
    Dialect dialect;
    const char* text;
    const char* binary;
  };
  for (const Case& c : {Case{Dialect::FB, "BLOB SUB_TYPE TEXT", "BLOB SUB_TYPE 0"}, Case{Dialect::PG, "TEXT", "BYTEA"}}) {
    SCOPED_TRACE(DialectName(c.dialect));
    EXPECT_EQ(RenderTypes("A @TEXT@, B @BINARY@, C @TEXT@, D VARCHAR(10)", c.dialect),
              std::string("A ") + c.text + ", B " + c.binary + ", C " + c.text + ", D VARCHAR(10)");
  }
  EXPECT_THROW(RenderTypes("A @TEXT@", Dialect::Ora), std::invalid_argument);
}

TEST(SchemaRender, CompanyPlaceholdersTakeSuffixAndCode) {
  EXPECT_EQ(RenderCompany("INSERT INTO CADCOR{EMP} (COR) VALUES ('X{EMPRESA}'); SELECT * FROM MARCA{EMP}", "002"),
            "INSERT INTO CADCOR_002 (COR) VALUES ('X002'); SELECT * FROM MARCA_002");
  EXPECT_EQ(RenderCompany("no placeholders {} {EMP", "001"), "no placeholders {} {EMP");
}

TEST(SchemaRender, CompanyCodesThatCannotBePartOfATableNameAreRefused) {
  for (const char* bad : {"", "_001", "00 1", "001;DROP", "0'1", "00-1", "12345678901", "\xC3\xA9"}) {
    SCOPED_TRACE(bad);
    EXPECT_THROW(RenderCompany("T{EMP}", bad), std::invalid_argument);
    EXPECT_THROW(RenderSchema(Dialect::PG, {bad}), std::invalid_argument);
  }
  EXPECT_THROW(RenderSchema(Dialect::FB, {"001", "001"}), std::invalid_argument);
}

TEST(SchemaRender, SchemaHoldsSharedTablesOnceAndCompanyTablesPerCompany) {
  for (Dialect dialect : {Dialect::FB, Dialect::PG}) {
    SCOPED_TRACE(DialectName(dialect));
    std::string sql = RenderSchema(dialect, {"001", "002", "007"});
    std::set<std::string> tables = CreatedTables(sql);
    for (const char* shared : {"ARQLOCAL", "EMP_PARAM", "LOG", "EMPRESA", "ACESSO_EMPRESA", "ACESSO_USUARIOS",
                               "ACESSO_METODO", "ACESSO", "ACESSO_MENU"}) {
      EXPECT_TRUE(tables.count(shared)) << shared;
      EXPECT_FALSE(tables.count(std::string(shared) + "_001")) << shared;
    }
    // CODIGOS and the tables of every master-data resource, for each company.
    for (const char* perCompany :
         {"CODIGOS", "CADCOR", "MARCA", "TABLIN", "GRUPO_MA", "GRUPO_PA", "SUBGRUPO_MA", "FAMILIA", "COLECAO",
          "COLECAO_ITEN", "CADFLUXO", "MAQUINA", "DEFEITO", "TABPRZ", "CONDICAO", "TABTRAN", "REGIAO", "CAIXA",
          "DEPOSITO", "ETQ_PROD", "PCPAPL", "MATERIAL", "MAT_ITEN", "MEDIDAS", "FAIXA", "FAIXA_ITEN", "SITPROD",
          "COMBINACAO", "PRODUTO", "PRO_FLUXO", "TIPO_APL", "OPERACAO", "PESSOAL", "ACESSO_SETOR"}) {
      for (const char* suffix : {"_001", "_002", "_007"})
        EXPECT_TRUE(tables.count(std::string(perCompany) + suffix)) << perCompany << suffix;
      EXPECT_FALSE(tables.count(perCompany)) << perCompany;
    }
    // Nothing left for the database to choke on, and identifiers fit Firebird's 31 characters.
    EXPECT_EQ(sql.find('@'), std::string::npos);
    EXPECT_EQ(sql.find("{EMP"), std::string::npos);
    for (const std::string& t : tables) EXPECT_LE(t.size(), 31u) << t;
  }
}

TEST(SchemaRender, EachEngineGetsItsOwnBlobTypes) {
  std::string fb = RenderSchema(Dialect::FB, {"001"});
  std::string pg = RenderSchema(Dialect::PG, {"001"});
  EXPECT_GT(Count(fb, "BLOB SUB_TYPE TEXT"), 0u);
  EXPECT_GT(Count(fb, "BLOB SUB_TYPE 0"), 0u);
  EXPECT_EQ(Count(pg, "BLOB"), 0u);
  EXPECT_GT(Count(pg, " TEXT,"), 0u);
  EXPECT_GT(Count(pg, " BYTEA,"), 0u);
  // Apart from the blob types the two renderings are the same text.
  std::string fbAsPg = fb;
  for (auto [from, to] : {std::pair{"BLOB SUB_TYPE TEXT", "TEXT"}, std::pair{"BLOB SUB_TYPE 0", "BYTEA"}}) {
    for (std::size_t pos = fbAsPg.find(from); pos != std::string::npos; pos = fbAsPg.find(from, pos))
      fbAsPg.replace(pos, std::string(from).size(), to);
  }
  EXPECT_EQ(fbAsPg, pg);
}

TEST(SchemaRender, WithoutCompaniesOnlySharedTables) {
  std::set<std::string> tables = CreatedTables(RenderSchema(Dialect::PG, {}));
  EXPECT_TRUE(tables.count("ACESSO_USUARIOS"));
  for (const std::string& t : tables) EXPECT_EQ(t.find("CADCOR"), std::string::npos) << t;
}

TEST(SchemaRender, DemoDataFillsBothDemoCompanies) {
  EXPECT_EQ(DemoCompanies(), (std::vector<std::string>{"001", "002"}));
  std::string demo = RenderDemoData(Dialect::FB);
  EXPECT_EQ(demo.find("{EMP"), std::string::npos);
  EXPECT_EQ(Count(demo, "INSERT INTO EMPRESA "), 2u);
  EXPECT_NE(demo.find("'_001'"), std::string::npos);
  EXPECT_NE(demo.find("'_002'"), std::string::npos);
  EXPECT_NE(demo.find("'demo-token-001'"), std::string::npos);
  // Every per-company table of the schema gets rows in both companies (CODIGOS starts empty).
  for (const std::string& table : CreatedTables(RenderSchema(Dialect::FB, {"001", "002"}))) {
    if (!(table.ends_with("_001") || table.ends_with("_002")) || table.starts_with("CODIGOS_")) continue;
    EXPECT_GE(Count(demo, "INSERT INTO " + table + " "), 2u) << table;
  }
  EXPECT_EQ(Count(demo, "INSERT INTO CODIGOS_"), 0u);
  EXPECT_EQ(RenderDemoData(Dialect::PG), demo);  // the data needs no engine types
}

// The CREATE TABLE statement of `table` in a script ("" when absent).
std::string CreateStatement(const std::string& script, const std::string& table) {
  std::size_t start = script.find("CREATE TABLE " + table + " (");
  if (start == std::string::npos) return "";
  return script.substr(start, script.find(';', start) - start);
}

TEST(SchemaRender, ConfiguradorSchemaHoldsEveryTableAndColumnTheServerUses) {
  struct Table {
    const char* name;
    std::vector<const char*> columns;
  };
  const std::vector<Table> expected = {
      {"CONFIG", {"CONF_CODIGO", "CONF_DESCRICAO", "CONF_DTLIBERACAO", "CONF_DTVALIDADE", "CONF_IDTPITEM",
                  "CONF_EMPPAT", "CONF_VLRMINIMO", "CONF_VLRMINIMOPED", "CONF_IDBLOQPEDDTSUP", "CONF_NRREFER",
                  "CONF_IDCONVERTE", "CONF_IDDIGPRECO", "CONF_IDCLIEMAILOBR", "CONF_IDRELESTOQUE", "CONF_IDIMGPRODUTO",
                  "CONF_OBSERVACAO", "CONF_DTDEENTREGA", "CONF_DTATEENTREGA", "CONF_IDDIGCOLECAO", "CONF_QTDEMAXITEM"}},
      {"CONFIG_REPRES", {"CONF_CODIGO", "CODREP", "DTSINCRONIZACAO", "HRSINCRONIZACAO"}},
      {"REPRESEN", {"CODREP", "NMUSUARIO", "DSSENHA", "IDATIVO", "NMREPRESENTANTE", "DSEMAIL", "VERSAO_REP"}},
      {"PRODUTO", {"PROD_CONF", "PROD_CODI", "PROD_DESC", "PROD_UNID", "PROD_PESO", "PROD_COLECAO"}},
      {"PRODUTO_ORDEM", {"COD_CONFIG"}},
      {"COLECAO", {"COL_COLECAO", "COL_DESCRICAO", "COL_CONFIG"}},
      {"CONDICAO", {"COND_CODCOND", "COND_DESCRICAO", "COND_NRPAR", "COND_DIAVE", "COND_NRDIA", "COND_ENTRADA",
                    "COND_DESCMAX", "COND_PRAZOINI", "COND_TAXA", "COND_TABELA", "COND_CONF"}},
      {"COTAS", {"COTAS_PRODUTO", "COTAS_QTDCOTA", "COTAS_CONFIG", "COTAS_CODREP"}},
      {"TABPRECO", {"TABP_REGIAO", "TABP_DESCRICAO", "TABP_VLRMINIMO", "TABP_CONFIG"}},
      {"TABPRE_PRODUTO", {"PREC_PRODUTO", "PREC_TABELA", "PREC_FAIXA_TAM", "PREC_FAIXA", "PREC_QTDMINIMA",
                          "PREC_QTDMAXIMA", "PREC_PRECO", "PREC_PRECO_ORI", "PREC_CONFIG"}},
      {"CLIENTE", {"CLI_CODI", "CLI_NOME", "CLI_FANT", "CLI_CNPJ", "CLI_IEST", "CLI_TELE", "CLI_MAIL", "CLI_ENDE",
                   "CLI_NEND", "CLI_COMP", "CLI_BAIR", "CLI_TIPO", "CLI_CEP", "CLI_UF", "CLI_DTCA", "CLI_NOMCID",
                   "CLI_OBSERVACAO", "CLI_NRDIAS", "CLI_IDSTATUS", "CLI_PRZMEDIO", "CLI_CODREP", "CLI_CODCLIREP",
                   "CLI_IDENVIADO"}},
      {"CONTATO_CLI", {"CONT_CCLI", "CONT_ITEM", "CONT_NOME", "CONT_FONE", "CONT_MAIL", "CONT_NASC", "CONT_TIPO",
                       "CONT_TEXT", "CONT_OBS"}},
      {"PA_ITEN", {"PAIT_CODI", "PAIT_COR", "PAIT_DSCOR", "PAIT_TAM", "PAIT_IDESGOTADO", "PAIT_FAIXA_TAM",
                   "PAIT_POS_TAM", "PAIT_BLOQUEIA_EST", "PAIT_CONFIG"}},
      {"CONFIG_IMAGEM", {"CNFIMG_CONFIG", "CNFIMG_IMAGEM"}},
      {"TABPRZ", {"TABP_PRAZO", "TABP_DESCRICAO", "TABP_CONFIG"}},
      {"PEDIDO", {"PED_NUME", "PED_CODREP", "PED_CCLI", "PED_CONFIG", "PED_DTEM", "PED_DTEN", "PED_CONP", "PED_PDESC",
                  "PED_CIF", "PED_OBSE", "PED_TABPRE", "PED_NRLOTE", "PED_DTSINCRONIZACAO", "PED_HRSINCRONIZACAO",
                  "PED_MD5"}},
      {"PED_ITEN", {"PEDIT_CODREP", "PEDIT_NUME", "PEDIT_ITEM", "PEDIT_CODI", "PEDIT_QTDE", "PEDIT_COR", "PEDIT_TAM",
                    "PEDIT_PREC", "PEDIT_TIPO", "PEDIT_DT_ENTREGA", "PEDIT_PREC_ORI"}},
  };
  for (Dialect dialect : {Dialect::FB, Dialect::PG}) {
    SCOPED_TRACE(DialectName(dialect));
    std::string sql = RenderConfiguradorSchema(dialect);
    std::set<std::string> tables = CreatedTables(sql);
    EXPECT_EQ(tables.size(), expected.size());
    for (const Table& t : expected) {
      std::string create = CreateStatement(sql, t.name);
      ASSERT_FALSE(create.empty()) << t.name;
      for (const char* column : t.columns)
        EXPECT_NE(create.find(std::string("\n  ") + column + " "), std::string::npos) << t.name << "." << column;
    }
    EXPECT_EQ(sql.find('@'), std::string::npos);
    EXPECT_EQ(sql.find("{EMP"), std::string::npos);
    for (const std::string& t : tables) EXPECT_LE(t.size(), 31u) << t;
  }
  // The ERP schema and the configurator's are apart: their PRODUTO, CLIENTE... are different tables.
  EXPECT_FALSE(CreatedTables(RenderSchema(Dialect::FB, {"001"})).count("CONFIG_IMAGEM"));
  EXPECT_EQ(RenderSchema(Dialect::PG, {"001"}).find("configurator/"), std::string::npos);
  EXPECT_THROW(RenderConfiguradorSchema(Dialect::Ora), std::invalid_argument);
}

TEST(SchemaRender, ConfiguradorDemoDataFillsEveryTable) {
  std::string demo = RenderConfiguradorDemoData(Dialect::FB);
  for (const std::string& table : CreatedTables(RenderConfiguradorSchema(Dialect::FB)))
    EXPECT_GE(Count(demo, "INSERT INTO " + table + " "), 1u) << table;
  EXPECT_EQ(demo.find("{EMP"), std::string::npos);
  EXPECT_EQ(RenderConfiguradorDemoData(Dialect::PG), demo);
}

TEST(SchemaRender, SourcesAreEmbeddedInPathOrder) {
  ASSERT_GE(kEmbeddedSqlFileCount, 4u);
  std::set<std::string> paths;
  for (std::size_t i = 0; i < kEmbeddedSqlFileCount; ++i) {
    paths.insert(kEmbeddedSqlFiles[i].path);
    if (i > 0) {
      EXPECT_LT(std::string(kEmbeddedSqlFiles[i - 1].path), std::string(kEmbeddedSqlFiles[i].path));
    }
  }
  for (const char* p : {"schema/shared.sql", "schema/company.sql", "demo/shared.sql", "demo/company.sql",
                        "configurator/schema.sql", "configurator/demo.sql"})
    EXPECT_TRUE(paths.count(p)) << p;
}

}  // namespace
}  // namespace navro::db
