// Rendering of the SQL sources under db/ for one engine and set of companies.
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <stdexcept>
#include <string>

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

TEST(SchemaRender, SourcesAreEmbeddedInPathOrder) {
  ASSERT_GE(kEmbeddedSqlFileCount, 4u);
  std::set<std::string> paths;
  for (std::size_t i = 0; i < kEmbeddedSqlFileCount; ++i) {
    paths.insert(kEmbeddedSqlFiles[i].path);
    if (i > 0) {
      EXPECT_LT(std::string(kEmbeddedSqlFiles[i - 1].path), std::string(kEmbeddedSqlFiles[i].path));
    }
  }
  for (const char* p : {"schema/shared.sql", "schema/company.sql", "demo/shared.sql", "demo/company.sql"})
    EXPECT_TRUE(paths.count(p)) << p;
}

}  // namespace
}  // namespace navro::db
