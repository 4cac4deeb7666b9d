// The configurator schema and demo data installed into a fresh database of
// this run's engine, checked with the kinds of statements the sales-force
// routes run on it.
#include <memory>
#include <string>

#include "Platform/Db/Schema.h"
#include "Providers/ValueText.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using db::DataSet;
using db::DbError;
using db::Query;

class ConfiguradorSchemaTest : public DatabaseTest {
 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!installed_) {
      auto conn = database().connect();
      db::InstallConfiguradorSchema(*conn, /*withDemoData=*/true);
      installed_ = true;
    }
    conn_ = database().connect();
  }
  void TearDown() override { conn_.reset(); }

  // Every row: values joined by "|", rows ended by "\n".
  std::string rows(const std::string& sql) {
    DataSet ds = conn_->open(Query(sql));
    std::string out;
    for (ds.first(); !ds.eof(); ds.next()) {
      for (std::size_t i = 0; i < ds.fields().size(); ++i) out += (i ? "|" : "") + providers::ValueAsString(ds.value(i));
      out += "\n";
    }
    return out;
  }

  static inline bool installed_ = false;
  std::unique_ptr<db::Connection> conn_;
};

TEST_F(ConfiguradorSchemaTest, DemoOffersOneReleasedConfigurationOfTheErpDemoCompany) {
  // Released (on or before today) and still valid, per representative.
  EXPECT_EQ(rows("SELECT MAX(CR.CONF_CODIGO) FROM CONFIG_REPRES CR\n"
                 "INNER JOIN CONFIG C ON (C.CONF_CODIGO = CR.CONF_CODIGO)\n"
                 "WHERE CR.CODREP = '000001' AND C.CONF_DTLIBERACAO IS NOT NULL\n"
                 "AND C.CONF_DTLIBERACAO <= CURRENT_DATE AND C.CONF_DTVALIDADE >= CURRENT_DATE"),
            "1\n");
  EXPECT_EQ(rows("SELECT CONF_EMPPAT, CONF_IDTPITEM FROM CONFIG WHERE CONF_CODIGO = 1"), "_001|P\n");
  EXPECT_EQ(rows("SELECT CODREP, IDATIVO FROM REPRESEN ORDER BY CODREP"), "000001|S\n000002|N\n");
  EXPECT_EQ(rows("SELECT CLI_IDENVIADO FROM CLIENTE WHERE CLI_CODREP = '000001' ORDER BY CLI_IDENVIADO"),
            "N\nR\nS\n");
  EXPECT_EQ(rows("SELECT MAX(PED_NUME) FROM PEDIDO WHERE PED_CODREP = '000001' AND PED_NUME LIKE 'M%'"), "M0002\n");
}

TEST_F(ConfiguradorSchemaTest, LoadAndDocumentQueriesRunOnTheDemo) {
  // The customer load groups by every column it sends.
  EXPECT_EQ(rows("SELECT MIN(CLI_CODI) AS CLI_CODI, CLI_NOME, CLI_OBSERVACAO, CLI_DTCA, 'S' AS CLI_IDENVIADO\n"
                 "FROM CLIENTE WHERE CLI_CODREP = '000001' AND CLI_IDENVIADO IN ('N', 'R')\n"
                 "GROUP BY CLI_NOME, CLI_OBSERVACAO, CLI_DTCA ORDER BY 1"),
            "00002|MARIA DAS GRAÇAS BOUTIQUE||01/08/2023|S\n00003|CONFECCOES LITORAL LTDA||20/01/2024|S\n");
  // The order header of the document: DISTINCT over the order, its customer and condition.
  EXPECT_EQ(rows("SELECT DISTINCT PD.PED_NUME, PD.PED_OBSE, CL.CLI_NOME, CD.COND_DESCRICAO, PD.PED_HRSINCRONIZACAO\n"
                 "FROM PEDIDO PD\n"
                 "LEFT JOIN CLIENTE CL ON (CL.CLI_CODI = PD.PED_CCLI)\n"
                 "LEFT JOIN CONDICAO CD ON (CD.COND_CODCOND = PD.PED_CONP AND CD.COND_CONF = PD.PED_CONFIG)\n"
                 "WHERE PD.PED_NUME = 'M0001' AND PD.PED_CODREP = '000001'"),
            "M0001|ENTREGAR NO DEPOSITO|LOJA MODA CENTRO LTDA|30/60/90|17:40:05\n");
  EXPECT_EQ(rows("SELECT DISTINCT PAIT_TAM, PAIT_POS_TAM FROM PA_ITEN WHERE PAIT_CODI = '000001' AND PAIT_CONFIG = 1\n"
                 "ORDER BY PAIT_POS_TAM"),
            "P|1\nM|2\n");
}

TEST_F(ConfiguradorSchemaTest, OrderNumbersAreUniquePerRepresentative) {
  const std::string insert =
      "INSERT INTO PEDIDO (PED_CODREP, PED_NUME, PED_CCLI, PED_DTEM, PED_NRLOTE) VALUES ('%REP%', 'M0001', '00004', "
      "'1899-12-30', 7)";
  auto forRep = [&](const std::string& rep) {
    std::string sql = insert;
    sql.replace(sql.find("%REP%"), 5, rep);
    return sql;
  };
  try {
    conn_->execute(forRep("000001"));
    ADD_FAILURE() << "the duplicate order was stored";
  } catch (const DbError& e) {
    EXPECT_TRUE(e.duplicateKey()) << e.what();
  }
  // Another representative's order may carry the same number; the empty date of an upload is stored.
  EXPECT_EQ(conn_->execute(forRep("000002")), 1);
  EXPECT_EQ(rows("SELECT PED_DTEM FROM PEDIDO WHERE PED_CODREP = '000002'"), "30/12/1899\n");
  EXPECT_EQ(conn_->execute("DELETE FROM PEDIDO WHERE PED_CODREP = '000002'"), 1);

  for (const char* duplicate : {"INSERT INTO CLIENTE (CLI_CODI) VALUES ('00001')",
                                "INSERT INTO CONFIG_REPRES (CONF_CODIGO, CODREP) VALUES (1, '000001')",
                                "INSERT INTO CONTATO_CLI (CONT_CCLI, CONT_ITEM) VALUES ('00001', 1)"}) {
    SCOPED_TRACE(duplicate);
    try {
      conn_->execute(duplicate);
      ADD_FAILURE() << "the duplicate was stored";
    } catch (const DbError& e) {
      EXPECT_TRUE(e.duplicateKey()) << e.what();
    }
  }
}

TEST_F(ConfiguradorSchemaTest, InstallingTwiceFailsInsteadOfMixing) {
  EXPECT_THROW(db::InstallConfiguradorSchema(*conn_, true), DbError);
  EXPECT_EQ(rows("SELECT COUNT(*) FROM CONFIG"), "2\n");
}

}  // namespace
}  // namespace navro::test
