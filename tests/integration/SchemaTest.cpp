// The ERP schema and demo data installed into a fresh database of this run's engine.
#include <memory>
#include <stdexcept>
#include <string>

#include "Platform/Db/Schema.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::Date;
using db::DbError;
using db::Query;
using db::Time;
using db::Value;

class SchemaTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!installed_) {
      auto conn = database().connect();
      db::InstallSchema(*conn, /*withDemoData=*/true);
      installed_ = true;
    }
    conn_ = database().connect();
  }
  void TearDown() override { conn_.reset(); }

  DataSet open(const std::string& sql) { return conn_->open(Query(sql)); }
  std::string text(const std::string& sql) {
    DataSet ds = open(sql);
    if (ds.empty()) return "<no row>";
    const Value& v = ds.value(0);
    return std::holds_alternative<std::string>(v) ? std::get<std::string>(v) : "<not text>";
  }

  static inline bool installed_ = false;
  std::unique_ptr<db::Connection> conn_;
};

TEST_F(SchemaTest, EveryMasterDataTableAnswersInBothCompanies) {
  for (const std::string& company : db::DemoCompanies()) {
    for (const char* table :
         {"CADCOR", "MARCA", "TABLIN", "GRUPO_MA", "GRUPO_PA", "SUBGRUPO_MA", "FAMILIA", "COLECAO", "COLECAO_ITEN",
          "CADFLUXO", "MAQUINA", "DEFEITO", "TABPRZ", "CONDICAO", "TABTRAN", "REGIAO", "CAIXA", "DEPOSITO",
          "ETQ_PROD", "PCPAPL", "MATERIAL", "MAT_ITEN", "MEDIDAS", "FAIXA", "FAIXA_ITEN", "SITPROD", "COMBINACAO",
          "PRODUTO", "PRO_FLUXO", "TIPO_APL", "OPERACAO", "PESSOAL", "ACESSO_SETOR"}) {
      std::string physical = std::string(table) + "_" + company;
      SCOPED_TRACE(physical);
      DataSet ds;
      ASSERT_NO_THROW(ds = open("SELECT * FROM " + physical));
      EXPECT_GE(ds.rowCount(), 2u);
    }
    // Counters start empty; the first code generated creates them.
    EXPECT_EQ(open("SELECT * FROM CODIGOS_" + company).rowCount(), 0u);
  }
  // Each company reads its own tables.
  EXPECT_EQ(text("SELECT DESCRICAO FROM CADCOR_001 WHERE COR = 'X001'"), "COR EXCLUSIVA 001");
  EXPECT_EQ(text("SELECT DESCRICAO FROM CADCOR_002 WHERE COR = 'X002'"), "COR EXCLUSIVA 002");
  EXPECT_TRUE(open("SELECT * FROM CADCOR_002 WHERE COR = 'X001'").empty());
}

TEST_F(SchemaTest, SharedTablesHoldCompaniesUsersAndRights) {
  DataSet empresas = open("SELECT EMP_PAT, EMP_NOME FROM EMPRESA ORDER BY EMP_PAT");
  ASSERT_EQ(empresas.rowCount(), 2u);
  EXPECT_EQ(std::get<std::string>(empresas["EMP_PAT"]), "_001");
  empresas.next();
  EXPECT_EQ(std::get<std::string>(empresas["EMP_PAT"]), "_002");
  EXPECT_EQ(std::get<std::string>(empresas["EMP_NOME"]), "NAVRO TÊXTIL FILIAL");  // UTF-8 kept

  EXPECT_EQ(text("SELECT NOME FROM ACESSO_USUARIOS WHERE TOKEN = 'demo-token-001'"), "DEMO");
  EXPECT_EQ(text("SELECT CODIGO FROM ACESSO_USUARIOS WHERE TRIM(UPPER(EMAIL)) = 'VENDEDOR@EXAMPLE.COM'"), "002");
  EXPECT_EQ(open("SELECT TOKEN FROM ACESSO_USUARIOS WHERE TOKEN IS NOT NULL AND TOKEN <> ''").rowCount(), 2u);
  EXPECT_EQ(open("SELECT METODO FROM ACESSO_METODO WHERE CODIGO = '002'").rowCount(), 3u);
  EXPECT_TRUE(open("SELECT METODO FROM ACESSO_METODO WHERE CODIGO = '001'").empty());
  EXPECT_EQ(text("SELECT VALOR FROM EMP_PARAM WHERE CODIGO = 1 AND TIPO = 'PEDIDO' AND EMPRESA = '002'"), "001");
  EXPECT_EQ(text("SELECT ARQUIVO FROM ARQLOCAL ORDER BY ARQUIVO"), "LOG");

  // The rights query joins users, rights and menu through their code columns.
  DataSet rights = open(
      "SELECT ACESSO_USUARIOS.NOME AS USUARIO, ACESSO_MENU.NOME_FORM AS FORM, ACESSO.CONSULTA\n"
      "FROM ACESSO\n"
      "INNER JOIN ACESSO_USUARIOS ON (ACESSO.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
      "INNER JOIN ACESSO_MENU ON (ACESSO.LOCAL = ACESSO_MENU.NIVEL)\n"
      "WHERE ACESSO_USUARIOS.NOME = 'VENDEDOR'");
  EXPECT_EQ(rights.rowCount(), 6u);  // three screens and three mobile reports

  // A user's active companies, joined on the code with and without "_".
  DataSet active = open(
      "SELECT EMPRESA.EMP_PAT AS PAT FROM ACESSO_EMPRESA\n"
      "INNER JOIN EMPRESA EMPRESA ON ('_'||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
      "INNER JOIN ACESSO_USUARIOS  ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
      "WHERE ACESSO_USUARIOS.NOME = 'VENDEDOR'\n"
      "AND (ACESSO_EMPRESA.ATIVO <> 'N' OR ACESSO_EMPRESA.ATIVO IS NULL)");
  ASSERT_EQ(active.rowCount(), 1u);
  EXPECT_EQ(std::get<std::string>(active["PAT"]), "_001");
}

TEST_F(SchemaTest, DemoDatesAndTimesReadBackAsWritten) {
  DataSet log = open("SELECT DATA, HORA FROM LOG WHERE CHAVE = '001'");
  ASSERT_EQ(log.rowCount(), 1u);
  EXPECT_EQ(std::get<Date>(log["DATA"]), (Date{2024, 2, 20}));
  Time hora = std::get<Time>(log["HORA"]);
  EXPECT_EQ(hora.hour, 14);
  EXPECT_EQ(hora.minute, 5);
  EXPECT_EQ(hora.second, 10);
  // The audit log accepts what the server writes into it.
  EXPECT_EQ(conn_->execute("INSERT INTO LOG (USUARIO, DATA, HORA, TELA, DESCRICAO, EMPRESA, CHAVE, OPERACAO, FORMULARIO)"
                           " VALUES ('API', CURRENT_DATE, CURRENT_TIMESTAMP, 'CADASTRO DE CORES', 'X', '_001',"
                           " 'SCHEMA-TEST', 'Inclusão', 'NAVROServidorAPL')"),
            1);
  EXPECT_EQ(open("SELECT * FROM LOG WHERE CHAVE = 'SCHEMA-TEST'").rowCount(), 1u);
}

TEST_F(SchemaTest, DuplicateCodesAreDuplicateKeyErrors) {
  for (const char* insert : {
           "INSERT INTO CADCOR_001 (COR, DESCRICAO) VALUES ('000001', 'OUTRO BRANCO')",
           "INSERT INTO MARCA_002 (CODIGO, DESCRICAO) VALUES ('001', 'OUTRA')",
           "INSERT INTO COMBINACAO_001 (CODIGO, ORDEM, PARTE, TIPO) VALUES ('000001', 1, '001', 'M')",
           "INSERT INTO ACESSO_USUARIOS (CODIGO, NOME) VALUES ('001', 'OUTRO')",
           "INSERT INTO EMPRESA (EMP_PAT, EMP_NOME) VALUES ('_001', 'OUTRA')",
       }) {
    SCOPED_TRACE(insert);
    try {
      conn_->execute(insert);
      ADD_FAILURE() << "the duplicate was stored";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.duplicateKey()) << e.what();
    }
  }
  // The same code in the other company is a different row.
  EXPECT_EQ(conn_->execute("INSERT INTO CADCOR_002 (COR, DESCRICAO) VALUES ('X001', 'SO NA 002')"), 1);
  EXPECT_EQ(conn_->execute("DELETE FROM CADCOR_002 WHERE COR = 'X001'"), 1);
}

TEST_F(SchemaTest, BlobColumnsTakeTextAndBytes) {
  std::string bytes;
  for (int i = 0; i < 256; ++i) bytes += static_cast<char>(i);
  Query q("UPDATE PESSOAL_001 SET FOTO = :FOTO WHERE CODIGO = '000001'");
  q.bind("FOTO", bytes);
  EXPECT_EQ(conn_->execute(q), 1);
  DataSet foto = open("SELECT FOTO FROM PESSOAL_001 WHERE CODIGO = '000001'");
  ASSERT_EQ(foto.rowCount(), 1u);
  EXPECT_EQ(std::get<std::string>(foto["FOTO"]), bytes);
  EXPECT_EQ(text("SELECT OBSERVACAO FROM PRODUTO_002 WHERE CODIGO = '000001'"), "MEIA MALHA PENTEADA");
}

TEST_F(SchemaTest, RefusedArgumentsLeaveTheDatabaseAlone) {
  // Demo data needs the demo companies; company codes must be plain.
  EXPECT_THROW(db::InstallSchema(*conn_, {"003"}, true), std::invalid_argument);
  EXPECT_THROW(db::InstallSchema(*conn_, {"0;3"}, false), std::invalid_argument);
  EXPECT_THROW(open("SELECT * FROM CADCOR_003"), DbError);
  // Installing over an installed schema fails instead of mixing two.
  EXPECT_THROW(db::InstallSchema(*conn_, {"003"}, false), DbError);
  EXPECT_THROW(open("SELECT * FROM CADCOR_003"), DbError);
}

}  // namespace
}  // namespace navro::test
