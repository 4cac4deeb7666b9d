// The stock movement engine on a real database: stock rows, average cost,
// journal and audit rows, and what a failure leaves behind.
#include <memory>

#include "Classes/Estoque.h"
#include "Platform/Db/Schema.h"
#include "Providers/ValueText.h"
#include "TestDatabase.h"

namespace navro::test {
namespace {

using classes::TEstoque;
using classes::TOperacaoEstoque;
using classes::TTipoMovimentoEstoque;

class EstoqueEngineTest : public DatabaseTest {
 public:
  static void SetUpTestSuite() {
    DatabaseTest::SetUpTestSuite();
    installed_ = false;
  }

 protected:
  void SetUp() override {
    DatabaseTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    if (!installed_) {
      auto conn = database().connect();
      db::InstallSchema(*conn, true);
      installed_ = true;
    }
    // Product EN1 (unit UN, cost 3) holds 10 of colour AZ size M in deposit
    // 001; EN2 keeps no stock. Each test starts from these rows.
    database().runScript(
        "DELETE FROM PRODUTO_001 WHERE CODIGO IN ('EN1', 'EN2');"
        "DELETE FROM PA_ITEN_001 WHERE CODIGO IN ('EN1', 'EN2');"
        "DELETE FROM PA_MOV_001 WHERE CODIGO IN ('EN1', 'EN2');"
        "DELETE FROM LOG WHERE CHAVE IN ('EN1', 'EN2');"
        "INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, UNIDADE, PRECO, CUSTO, ESTOQUE) VALUES ('EN1', 'TESTE', 'UN', 10, 3, 'S');"
        "INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, UNIDADE, PRECO, CUSTO, ESTOQUE) VALUES ('EN2', 'SEM ESTOQUE', 'UN', 10, 3, 'N');"
        "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ORDEM, ATIVO, BARRA, QUANTIDADE) "
        "VALUES ('EN1', 'AZ', 'M', '1', '001', '000000', 2, 'S', '7899999000011', 10)");
  }

  static inline bool installed_ = false;

  std::unique_ptr<TEstoque> estoque() {
    auto e = std::make_unique<TEstoque>(database().params(), db::PoolOptions{}, "001");
    e->ECodigo = "EN1";
    e->ECor = "AZ";
    e->ETamanho = "M";
    e->EDeposito = "001";
    e->EDocumento = "DOC1";
    e->ETipo = "MN";
    return e;
  }
  std::string scalar(const std::string& sql) {
    auto conn = database().connect();
    db::DataSet rows = conn->open(db::Query(sql));
    if (rows.empty()) return "";
    rows.first();
    return providers::ValueAsString(rows.value(0));
  }
  double number(const std::string& sql) {
    const std::string s = scalar(sql);
    return s.empty() ? -1 : std::stod(s);
  }
  double quantidade(const std::string& cor = "AZ", const std::string& tam = "M") {
    return number("SELECT QUANTIDADE FROM PA_ITEN_001 WHERE CODIGO = 'EN1' AND COR = '" + cor + "' AND TAM = '" + tam +
                  "' AND DEPOSITO = '001'");
  }
  double custo() { return number("SELECT CUSTO FROM PRODUTO_001 WHERE CODIGO = 'EN1'"); }
  std::string journal() {
    auto conn = database().connect();
    db::DataSet rows = conn->open(db::Query(
        "SELECT OPERACAO, QTDE, CUSTO, TP_MOV, TIP_BAI, CODFUN FROM PA_MOV_001 WHERE CODIGO = 'EN1' ORDER BY HORA, QTDE"));
    std::string out;
    for (rows.first(); !rows.eof(); rows.next()) {
      for (std::size_t i = 0; i < rows.fields().size(); ++i)
        out += (i ? "|" : "") + providers::ValueAsString(rows.value(static_cast<int>(i)));
      out += "\n";
    }
    return out;
  }
};

TEST_F(EstoqueEngineTest, EntryAtAnotherCostAveragesTheCostAndJournalsTheMovement) {
  auto e = estoque();
  e->EQuantidade = 10;
  e->ECusto = 5;
  e->MovimentaEstoqueProduto(false);
  EXPECT_DOUBLE_EQ(quantidade(), 20);
  EXPECT_DOUBLE_EQ(custo(), 4);
  EXPECT_EQ(journal(), "E|10|5|MN|0|API\n");
  EXPECT_EQ(e->ECusto, 0);  // loaded again by the next movement

  // An exit at the current cost keeps it; an exit of the whole stock too.
  e->EOperacao = TOperacaoEstoque::opSaida;
  e->EQuantidade = 5;
  e->MovimentaEstoqueProduto(true);
  EXPECT_DOUBLE_EQ(quantidade(), 15);
  EXPECT_DOUBLE_EQ(custo(), 4);
  e->EQuantidade = 15;
  e->MovimentaEstoqueProduto(true);
  EXPECT_DOUBLE_EQ(quantidade(), 0);
  EXPECT_DOUBLE_EQ(custo(), 4);
}

TEST_F(EstoqueEngineTest, EntryIntoANewRowCreatesItActiveAndKeepsTheCost) {
  auto e = estoque();
  e->ECor = "VD";
  e->ETamanho = "G";
  e->EQuantidade = 4;
  e->EBarraMat = "7899999000028";
  e->MovimentaEstoqueProduto(false);
  EXPECT_DOUBLE_EQ(quantidade("VD", "G"), 4);
  EXPECT_EQ(scalar("SELECT ATIVO FROM PA_ITEN_001 WHERE CODIGO = 'EN1' AND COR = 'VD'"), "S");
  EXPECT_EQ(scalar("SELECT BARRA FROM PA_ITEN_001 WHERE CODIGO = 'EN1' AND COR = 'VD'"), "7899999000028");
  EXPECT_DOUBLE_EQ(custo(), 3);  // no cost was loaded for the new colour: the product keeps its own
}

TEST_F(EstoqueEngineTest, BoxesOfTwelveMoveTwelveUnitsEach) {
  auto e = estoque();
  e->EUnidade = "CX";
  e->EQuantidade = 2;
  e->MovimentaEstoqueProduto(false);
  EXPECT_DOUBLE_EQ(quantidade(), 34);
  EXPECT_EQ(journal(), "E|24|3|MN|0|API\n");
  EXPECT_DOUBLE_EQ(custo(), 3);
}

TEST_F(EstoqueEngineTest, ProductWithoutStockControlIsOnlyAudited) {
  auto e = estoque();
  e->ECodigo = "EN2";
  e->EQuantidade = 3;
  e->MovimentaEstoqueProduto(false);
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PA_ITEN_001 WHERE CODIGO = 'EN2'"), "0");
  EXPECT_EQ(scalar("SELECT COUNT(*) FROM PA_MOV_001 WHERE CODIGO = 'EN2'"), "0");
  EXPECT_EQ(scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = 'EN2'"),
            "MOVIMENTO DE PRODUTO SEM CONTROLE DE ESTOQUE - EN2 TIPO - MN.");
}

TEST_F(EstoqueEngineTest, ExitsWithoutEnoughStock) {
  // Without a stock row and without the check: nothing is written, no failure.
  auto e = estoque();
  e->EOperacao = TOperacaoEstoque::opSaida;
  e->ECor = "PR";
  e->EQuantidade = 1;
  EXPECT_NO_THROW(e->MovimentaEstoqueProduto(false));
  EXPECT_EQ(journal(), "");

  // With the check, more than the row holds is refused and nothing is written.
  auto checked = estoque();
  checked->EOperacao = TOperacaoEstoque::opSaida;
  checked->EValidaSaldo = true;
  checked->EQuantidade = 11;
  try {
    checked->MovimentaEstoqueProduto(false);
    ADD_FAILURE() << "no failure";
  } catch (const std::exception& ex) {
    EXPECT_STREQ(ex.what(), "Estoque insuficiente.");
  }
  EXPECT_DOUBLE_EQ(quantidade(), 10);
  EXPECT_EQ(journal(), "");
  checked->EQuantidade = 10;
  checked->MovimentaEstoqueProduto(false);
  EXPECT_DOUBLE_EQ(quantidade(), 0);
}

TEST_F(EstoqueEngineTest, AFailureHalfWayLeavesNothing) {
  // The journal refuses a document longer than its column, after the stock
  // row and the cost have been written.
  auto e = estoque();
  e->EDocumento = std::string(40, '9');
  e->EQuantidade = 10;
  e->ECusto = 5;
  EXPECT_THROW(e->MovimentaEstoqueProduto(false), std::exception);
  EXPECT_DOUBLE_EQ(quantidade(), 10);
  EXPECT_DOUBLE_EQ(custo(), 3);
  EXPECT_EQ(journal(), "");
}

TEST_F(EstoqueEngineTest, JoinsTheCallersTransaction) {
  auto e = estoque();
  e->EQuantidade = 1;
  e->Connection().startTransaction();
  e->MovimentaEstoqueProduto(false);
  EXPECT_TRUE(e->Connection().inTransaction());
  e->Connection().rollback();
  EXPECT_DOUBLE_EQ(quantidade(), 10);
  EXPECT_EQ(journal(), "");

  e->Connection().startTransaction();
  e->EQuantidade = 2;
  e->MovimentaEstoqueProduto(false);
  e->Connection().commit();
  EXPECT_DOUBLE_EQ(quantidade(), 12);
}

TEST_F(EstoqueEngineTest, OperationCodesAndSequence) {
  auto e = estoque();
  EXPECT_EQ(e->CodigoTipoMovEstoque(TTipoMovimentoEstoque::tmeSEXP), "EXP");
  EXPECT_EQ(e->CodigoTipoMovEstoque(TTipoMovimentoEstoque::tmeEMAN), "01");
  EXPECT_EQ(e->CodigoTipoMovEstoque(TTipoMovimentoEstoque::tmeSMAN), "02");
  EXPECT_EQ(e->CodigoTipoMovEstoque(TTipoMovimentoEstoque::tmeEDEV), "");

  EXPECT_EQ(e->SequenciaMovimento(), 1);  // the demo movements are older than 30 days
  database().runScript(
      "INSERT INTO PA_MOV_001 (ORDEM, CODIGO, DT_MVTO) VALUES (7, 'EN1', CURRENT_DATE)");
  EXPECT_EQ(e->SequenciaMovimento(), 8);
}

}  // namespace
}  // namespace navro::test
