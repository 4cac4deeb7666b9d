// Packing boxes of orders and listing them, on the real server. Each test
// packs its own order (made in the suite's set-up: commercially and
// financially released, "1") so that the tests leave each other alone.
#include <algorithm>
#include <thread>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// Orders of the suite: number, code, colour, size, ordered quantity (ORDEM 1,
// first quality). Demo stock (warehouse 001): 000004/000002/M 30,
// 000003/000003/40 5, 000001/000002/P 12, 000001/000002/G 8, 000001/000001/P 20.
void AddOrders(db::Connection& conn) {
  // One order line: order number, product code, colour, size and ordered quantity.
  struct Line {
    const char *numero, *codigo, *cor, *tam;
    int qtde;
  } lines[] = {
      {"E0001", "000004", "000002", "M", 20}, {"E0002", "000003", "000003", "40", 10},
      {"E0003", "000001", "000002", "P", 10}, {"E0004", "000001", "000002", "G", 2},
      {"E0005", "000001", "000001", "P", 5},  {"E0005", "000003", "000003", "40", 5},
      {"E0006", "000001", "000001", "P", 5},
  };
  // All six orders are commercially released; only E0006 is financially blocked, for the
  // blocked-order case.
  for (const char* numero : {"E0001", "E0002", "E0003", "E0004", "E0005", "E0006"})
    conn.execute(db::Query(std::string("INSERT INTO PEDIDO_001 (NUMERO, CODCLI, BLOQUEIO, FINANCEIRO) VALUES ('") +
                           numero + "', '000001', '1', " + (std::string(numero) == "E0006" ? "'0'" : "'1'") + ")"));
  // Every line is written with ORDEM 1 and QUALIDADE 1; E0005 gets two lines, used by the failure
  // suite.
  for (const Line& l : lines)
    conn.execute(db::Query(std::string("INSERT INTO PED_ITEN_001 (NUMERO, CODIGO, COR, TAM, QTDE, ORDEM, QUALIDADE) "
                                       "VALUES ('") +
                           l.numero + "', '" + l.codigo + "', '" + l.cor + "', '" + l.tam + "', " +
                           std::to_string(l.qtde) + ", 1, 1)"));
}

// Each test packs its own order from AddOrders, so the orders' state does not depend on test
// order.
class ExpedicaoRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() { StartSuite("", "", AddOrders); }

 protected:
  // A company parameter set for one test, restored at its end.
  class Param {
   public:
    // Reads the current value before setting the new one, so it can be put back.
    Param(std::string tipo, int codigo, const std::string& valor) : tipo_(std::move(tipo)), codigo_(codigo) {
      old_ = Scalar(Where("SELECT VALOR FROM EMP_PARAM"));
      Set(valor);
    }
    // Restores in the destructor, so the value also comes back when an ASSERT ends the test early.
    ~Param() { Set(old_); }

   private:
    // Appends the filter on type, numeric code and company 001 to a SELECT or UPDATE head.
    std::string Where(const std::string& head) const {
      return head + " WHERE TIPO = '" + tipo_ + "' AND CODIGO = " + std::to_string(codigo_) + " AND EMPRESA = '001'";
    }
    // Each write goes through a fresh connection from connect().
    void Set(const std::string& valor) const { connect()->execute(db::Query(Where("UPDATE EMP_PARAM SET VALOR = '" + valor + "'"))); }
    std::string tipo_;
    int codigo_;
    std::string old_;
  };

  // std::to_string of a double writes e.g. 2 as "2.000000", still a valid JSON number; the lot is
  // always 000000.
  static std::string Item(const std::string& barra, double qtde, const std::string& deposito = "001") {
    return R"({"barra":")" + barra + R"(","lote":"000000","deposito":")" + deposito +
           R"(","qtde":)" + std::to_string(qtde) + "}";
  }
  // extra is spliced in after tp_caixa and must start with a comma; the tp_caixa case sends that
  // key twice and expects the second value to be the one judged.
  static std::string Body(const std::string& pedido, const std::string& itens, const std::string& extra = "") {
    return R"([{"pedido":")" + pedido + R"(","funcionario":"000002","tp_caixa":"001")" + extra + R"(,"itens":[)" +
           itens + "]}]";
  }
  static HttpResponse Pack(const std::string& body) { return post("/Expedicao?empresa=001", body); }

  // Returns 0 for an empty result, e.g. a SUM over no rows.
  static double Number(const std::string& sql) {
    std::string text = Scalar(sql);  // written with a decimal comma
    std::replace(text.begin(), text.end(), ',', '.');
    return text.empty() ? 0 : std::stod(text);
  }
  // Sums over every lot of warehouse 001, so stock split between lots still counts once.
  static double Stock(const std::string& codigo, const std::string& cor, const std::string& tam) {
    return Number("SELECT SUM(QUANTIDADE) FROM PA_ITEN_001 WHERE CODIGO = '" + codigo + "' AND COR = '" + cor +
                  "' AND TAM = '" + tam + "' AND DEPOSITO = '001'");
  }
  // Total quantity packed into all boxes of the order.
  static double Packed(const std::string& numero) {
    return Number("SELECT SUM(QTDE) FROM PEDIDO3_001 WHERE NUMERO = '" + numero + "'");
  }
  // The item errors of an answer as "barra:motivo".
  static Strings Errors(const HttpResponse& r) {
    Strings errors;
    const boost::json::value answer = Json(r);
    for (const auto& e : answer.as_array().at(0).at("itens_erro").as_array())
      errors.push_back(std::string(e.at("barra").as_string()) + ":" + std::string(e.at("motivo").as_string()));
    return errors;
  }
};

TEST_F(ExpedicaoRoutes, HeaderFaultsAreRefusedBeforeAnythingIsWritten) {
  // A valid item, so each case fails on its header alone.
  const std::string item = Item("7890000000103", 1);
  struct Case {
    std::string body, error;
  } cases[] = {
      {"{}", ""},
      {R"([{"pedido":"E0001","funcionario":"000002"}])", "itens inválidos."},
      {R"([{"pedido":"E0001","funcionario":"000002","itens":{}}])", "itens inválidos."},
      {R"([{"funcionario":"000002","itens":[]}])", "pedido inválido."},
      {R"([{"pedido":"E0001","itens":[]}])", "funcionario inválido."},
      {Body("X9999", item), "pedido inválido."},
      {Body("00003", item), "Pedido bloqueado no Comercial. Impossível fazer expedição."},
      {Body("E0006", item), "Pedido bloqueado no Financeiro. Impossível fazer expedição."},
      {Body("E0001", item, R"(,"caixa":"999999")"), "caixa inválida."},
      {Body("E0001", item, R"(,"tp_caixa":"XYZ")"), "tp_caixa inválido."},
      {R"([{"pedido":"E0001","funcionario":"999999","itens":[)" + item + "]}]", "funcionario inválido."},
      {Body("E0001", item, R"(,"tipo_baixa":"ZZZ")"), "tipo_baixa inválido."},
      {Body("E0001", R"({"barra":"7890000000103","lote":"000000","deposito":"001","qtde":"abc"})"), ""},
  };
  // Counted before the requests to prove none of them writes an audit row.
  const std::string logs = Scalar("SELECT COUNT(*) FROM LOG");
  // Cases with an empty error text check only the 400 status: a body that is not an array, and a
  // quantity sent as a string.
  for (const auto& c : cases) {
    auto r = Pack(c.body);
    EXPECT_EQ(r.status, 400) << c.body << " " << r.body;
    if (!c.error.empty()) {
      EXPECT_EQ(ErrorOf(r), "Não foi possível processar expedição: " + c.error) << c.body;
    }
  }
  // After every refusal E0001 has nothing packed, the log is unchanged and its stock keeps the
  // demo 30.
  EXPECT_EQ(Packed("E0001"), 0);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG"), logs);
  EXPECT_EQ(Stock("000004", "000002", "M"), 30);
}

TEST_F(ExpedicaoRoutes, UnreleasedReservationsStopShippingOnlyWhenTheCompanyAsks) {
  // A reservation of 1 piece on E0001 with RESERVA 0, i.e. not released.
  connect()->execute(db::Query("INSERT INTO PED_RESERVA_001 (NUMERO, CODIGO, COR, TAM, QTDE, RESERVA) "
                               "VALUES ('E0001', '000004', '000002', 'M', 1, 0)"));
  {
    // Inside its own block, so EXP 170 is restored before the rest of the test.
    Param exigir("EXP", 170, "S");
    auto r = Pack(Body("E0001", Item("7890000000103", 1)));
    EXPECT_EQ(ErrorOf(r), "Não foi possível processar expedição: Reserva do pedido não liberada para expedição. "
                          "Impossível continuar.");
  }
  Param bloqueados("EXP", 40, "S");  // the status check is off: any order ships
  // Removes the reservation so later tests packing E0001 are not stopped by it.
  connect()->execute(db::Query("DELETE FROM PED_RESERVA_001 WHERE NUMERO = 'E0001'"));
  // An unknown bar code on order 00001 still answers 200, with the item reported instead of
  // packed.
  auto r = Pack(Body("00001", Item("9999999999999", 1)));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Errors(r), Strings{"9999999999999:Item não encontrado."});
}

// E0003 orders 10 of 000001/000002/P and the warehouse holds 12.
TEST_F(ExpedicaoRoutes, ANewBoxTakesTheNextNumberMovesStockAndRecordsWeights) {
  // Two scans of one piece fill one row; an unknown bar code and a zero
  // quantity are reported and left out.
  auto r = Pack(Body("E0003", Item("7890000000042", 2) + "," + Item("7890000000042", 1) + "," +
                                  Item("0000000000000", 1) + "," + Item("7890000000042", 0)));
  ASSERT_EQ(r.status, 200) << r.body;
  const auto answer = Json(r).as_array().at(0).as_object();
  EXPECT_EQ(answer.at("resultado").as_string(), "Movimentação concluída.");
  EXPECT_EQ(answer.at("numero").as_string(), "E0003");
  const std::string caixa(answer.at("caixa").as_string());
  // A new box gets a six-character number, returned in the answer.
  EXPECT_EQ(caixa.size(), 6u);
  // Errors follow item order: the unknown bar code, then the zero quantity.
  EXPECT_EQ(Errors(r), (Strings{"0000000000000:Item não encontrado.", "7890000000042:Quantidade inválida."}));

  // One row for the box: the two scans merged, employee and box type from the header, no invoice
  // yet.
  EXPECT_EQ(Rows("SELECT CAIXA, DEPOSITO, LOTE, TCAIXA, FUNCIONARIO, NOTAFISCAL FROM PEDIDO3_001 "
                 "WHERE NUMERO = 'E0003'"),
            caixa + "|001|000000|001|000002|\n");
  // 2 + 1 = 3 pieces; nothing is invoiced yet (QTDE_F 0) and the single row carries ORDEM 1.
  EXPECT_EQ(Packed("E0003"), 3);
  EXPECT_EQ(Number("SELECT SUM(QTDE_F) FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 0);
  EXPECT_EQ(Number("SELECT SUM(ORDEM) FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 1);
  // 000001: 0.180 gross and 0.170 net a piece; box type 001 weighs 0.350.
  EXPECT_NEAR(Number("SELECT PESO_L FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 0.51, 1e-6);
  // Gross weight is the box 0.350 plus 3 * 0.180 = 0.89.
  EXPECT_NEAR(Number("SELECT PESO FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 0.89, 1e-6);
  // Stock falls from 12 to 9 by the 3 packed.
  EXPECT_EQ(Stock("000001", "000002", "P"), 9);
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = 'E0003'"),
            "GRAVACAO DA CAIXA " + caixa + " NO PEDIDO E0003 LOCAL  LIBERADO ");

  // Rewriting the box keeps its rows, adds the new pieces, moves only those
  // and clears the invoice.
  connect()->execute(db::Query("UPDATE PEDIDO3_001 SET QTDE_F = 3, NOTAFISCAL = 'NF1' WHERE NUMERO = 'E0003'"));
  // Naming the existing box sends 2 more pieces into it instead of opening a new one.
  r = Pack(Body("E0003", Item("7890000000042", 2), R"(,"caixa":")" + caixa + R"(")"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Json(r).as_array().at(0).at("caixa").as_string(), caixa);
  // Still one row, and its invoice number has been cleared.
  EXPECT_EQ(Rows("SELECT CAIXA, NOTAFISCAL FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), caixa + "|\n");
  // 3 + 2 = 5 pieces, with the invoiced quantity reset to 0.
  EXPECT_EQ(Packed("E0003"), 5);
  EXPECT_EQ(Number("SELECT SUM(QTDE_F) FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 0);
  // Gross weight is recomputed from all 5 pieces: 0.35 + 0.90 = 1.25.
  EXPECT_NEAR(Number("SELECT PESO FROM PEDIDO3_001 WHERE NUMERO = 'E0003'"), 0.35 + 5 * 0.18, 1e-6);
  // Only the 2 new pieces leave stock: 9 - 2 = 7.
  EXPECT_EQ(Stock("000001", "000002", "P"), 7);
}

// 10% of a line of 20 is 2; only the whole part counts, so a line of 2 at 10% allows nothing
// extra.
TEST_F(ExpedicaoRoutes, TheToleranceAllowsTheWholePartOfThePercentOverTheLine) {
  // EXP 20 = 10: the line of 20 takes 22 at most.
  struct Case {
    double qtde;
    bool accepted;
    double packed;
  } cases[] = {
      {23, false, 0},  // above
      {21, true, 21},  // below
      {1, true, 22},   // at the limit
      {1, false, 22},  // above again
  };
  // The cases run in order on the same order and add up: 23 is refused, then 21, then 1 more
  // reaching 22, then 1 more refused.
  for (const auto& c : cases) {
    auto r = Pack(Body("E0001", Item("7890000000103", c.qtde)));
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Errors(r).empty(), c.accepted) << c.qtde;
    if (!c.accepted) {
      EXPECT_EQ(Errors(r), Strings{"7890000000103:Sem quantidades disponíveis para Baixa."});
    }
    EXPECT_EQ(Packed("E0001"), c.packed) << c.qtde;
  }
  // The 22 packed pieces left the demo stock of 30.
  EXPECT_EQ(Stock("000004", "000002", "M"), 30 - 22);
}

TEST_F(ExpedicaoRoutes, StockIsCheckedAndMovedUnlessInvoicingMovesIt) {
  // Warehouse 001 holds 5 of 000003/000003/40.
  auto r = Pack(Body("E0002", Item("7890000000080", 6)));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Errors(r), Strings{"7890000000080:Estoque insuficiente."});
  EXPECT_EQ(Packed("E0002"), 0);

  // With FAT 60 set, until the end of the test, packing neither checks nor moves stock: 6 are
  // packed and the warehouse keeps 5.
  Param faturamento("FAT", 60, "S");
  r = Pack(Body("E0002", Item("7890000000080", 6)));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(Errors(r).empty());
  EXPECT_EQ(Packed("E0002"), 6);
  EXPECT_EQ(Stock("000003", "000003", "40"), 5);
}

TEST_F(ExpedicaoRoutes, TwoPackersCannotBothTakeTheLastPieces) {
  // E0004 has 2 pieces open (no tolerance for 2 at 10%) and the stock has 8.
  constexpr int kPackers = 6;
  // Pre-sized so each thread writes only its own slot.
  std::vector<HttpResponse> answers(kPackers);
  {
    std::vector<std::thread> threads;
    for (int i = 0; i < kPackers; ++i)
      threads.emplace_back([&answers, i] { answers[i] = Pack(Body("E0004", Item("7890000000066", 1))); });
    for (auto& t : threads) t.join();
  }
  int accepted = 0;
  for (const auto& r : answers) {
    // A packer that waited for another is either refused by quantity or,
    // where the database will not let it wait, fails whole.
    if (r.status == 200 && Errors(r).empty()) {
      ++accepted;
    } else if (r.status == 200) {
      EXPECT_EQ(Errors(r), Strings{"7890000000066:Sem quantidades disponíveis para Baixa."});
    } else {
      EXPECT_EQ(r.status, 400) << r.body;
    }
  }
  // At least one packer must succeed and no more than the 2 open pieces may be packed.
  EXPECT_GE(accepted, 1);
  EXPECT_LE(accepted, 2);
  // Both the packed total and the stock fall by exactly the number accepted.
  EXPECT_EQ(Packed("E0004"), accepted);
  EXPECT_EQ(Stock("000001", "000002", "G"), 8 - accepted);
}

TEST_F(ExpedicaoRoutes, ListsOrdersWithTheirBoxes) {
  // Covers the required number-or-date filter, the BuscarExpedicao route, the liberado filter, a
  // date with no boxes, one with the box, and a day the month does not have.
  ExpectListCases(
      {
          {"/Expedicao?empresa=001", "numero", {}, "Não foi possível buscar expedição: obrigatório informar numero ou data."},
          {"/Expedicao?numero=00001", "numero", {"00001"}, ""},
          {"/BuscarExpedicao?numero=00001&caixa=000001&liberado=N", "numero", {"00001"}, ""},
          {"/Expedicao?numero=00001&liberado=S", "numero", {}, "Não foi possível buscar expedição: Nenhum registro encontrado."},
          {"/Expedicao?data=21/03/2024&numero=00001", "numero", {}, "Não foi possível buscar expedição: Nenhum registro encontrado."},
          {"/Expedicao?data=20/03/2024&numero=00001", "numero", {"00001"}, ""},
          {"/Expedicao?data=31/02/2024", "numero", {}, "Não foi possível buscar expedição: data inválida."},
      },
      [](const std::string& target) { return get(target); });

  // Marks the size P rows of box 000001 of order 00001 as invoiced, 3 pieces on NF7.
  connect()->execute(db::Query("UPDATE PEDIDO3_001 SET QTDE_F = 3, NOTAFISCAL = 'NF7' WHERE NUMERO = '00001' AND TAM = 'P'"));
  // itens=S asks for each box's item rows as well.
  auto r = get("/Expedicao?numero=00001&itens=S");
  ASSERT_EQ(r.status, 200) << r.body;
  const auto order = Json(r).as_array().at(0).as_object();
  // Invoices come as an array, at both order and box level.
  EXPECT_EQ(boost::json::serialize(order.at("notafiscal")), R"(["NF7"])");
  EXPECT_NEAR(order.at("peso").to_number<double>(), 1.07, 1e-9);
  EXPECT_NEAR(order.at("peso_f").to_number<double>(), 1.07, 1e-9);
  const auto& caixas = order.at("caixas").as_array();
  ASSERT_EQ(caixas.size(), 1u);
  const auto& caixa = caixas.at(0).as_object();
  EXPECT_EQ(caixa.at("caixa").as_string(), "000001");
  // The box holds 4 pieces, 3 of them invoiced.
  EXPECT_EQ(caixa.at("qtde").to_number<double>(), 4);
  EXPECT_EQ(caixa.at("qtde_f").to_number<double>(), 3);
  EXPECT_EQ(boost::json::serialize(caixa.at("notafiscal")), R"(["NF7"])");
  ASSERT_EQ(caixa.at("itens").as_array().size(), 2u);
  const auto& item = caixa.at("itens").as_array().at(0).as_object();
  // Item rows leave out the fields already given by the order and the box.
  EXPECT_FALSE(item.contains("numero") || item.contains("caixa") || item.contains("peso") || item.contains("notafiscal"));
  EXPECT_TRUE(item.contains("codigo") && item.contains("qtde_f"));
  // Without itens=S the boxes have no item list.
  EXPECT_FALSE(Json(get("/Expedicao?numero=00001")).as_array().at(0).at("caixas").at(0).as_object().contains("itens"));
  // Puts the invoice fields back so no other reading sees them.
  connect()->execute(db::Query("UPDATE PEDIDO3_001 SET QTDE_F = 0, NOTAFISCAL = '' WHERE NUMERO = '00001'"));
}

// A box whose second row cannot be written leaves nothing behind: the first
// row, its stock exit and journal row, and the audit row all go.
class ExpedicaoFailureRoutes : public ExpedicaoRoutes {
 public:
  // This suite seeds its own orders, then adds the constraint that makes the write fail.
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      AddOrders(conn);
      // Any box row with product 000003 breaks the check, so a box of two products fails on the
      // second row.
      conn.execute(db::Query("ALTER TABLE PEDIDO3_001 ADD CONSTRAINT CK_PEDIDO3_TESTE CHECK (CODIGO <> '000003')"));
    });
  }
};

// E0005 packs 2 of 000001/000001/P, which writes, then 1 of 000003/000003/40, which the constraint
// rejects.
TEST_F(ExpedicaoFailureRoutes, AFailureHalfWayLeavesStockJournalAndBoxAsTheyWere) {
  const std::string journal = Scalar("SELECT COUNT(*) FROM PA_MOV_001");
  const std::string logs = Scalar("SELECT COUNT(*) FROM LOG");
  auto r = Pack(Body("E0005", Item("7890000000011", 2) + "," + Item("7890000000080", 1)));
  // The failed write fails the whole request with 400.
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_EQ(Packed("E0005"), 0);
  // The first item's stock exit is undone: 20 stays 20, and 000003 keeps its 5.
  EXPECT_EQ(Stock("000001", "000001", "P"), 20);
  EXPECT_EQ(Stock("000003", "000003", "40"), 5);
  // Journal and audit counts match the ones taken before the request.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PA_MOV_001"), journal);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG"), logs);
}

}  // namespace
}  // namespace navro::test
