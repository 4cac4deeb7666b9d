// The stock routes on the real server: manual entries and exits, transfers,
// the stock and movement queries, and concurrent posts on the same rows.
#include <chrono>
#include <ctime>
#include <thread>

#include <boost/json/serialize.hpp>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

// "dd/mm/yyyy" of the local day `dias` days from today.
std::string DiaRelativo(int dias) {
  // Moves the clock by whole 24-hour steps rather than calendar days, then turns the instant into
  // a time_t for the local-time conversion below.
  const std::time_t t = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now() +
                                                             std::chrono::hours(24 * dias));
  std::tm tm{};
  // localtime_r writes into the caller's tm instead of a shared static buffer, so the conversion
  // does not race with other threads.
  localtime_r(&t, &tm);
  // "dd/mm/yyyy" needs 10 characters plus the terminator, so 16 leaves room.
  char buf[16];
  std::strftime(buf, sizeof buf, "%d/%m/%Y", &tm);
  return buf;
}

// Fixture whose rows are seeded once for the whole suite and shared by its tests, so later tests
// see what earlier ones posted; the transfer test reads its starting quantity instead of assuming
// the seeded value.
class EstoqueRoutes : public ServerWithDatabase {
 public:
  // Product ER1 (cost 3) holds 3 of AZ/M (bar code 7898888000013, customer
  // bar code CLI-ER1) and 10 of AZ/G in deposit 001; ER2 keeps no stock;
  // ER3 holds 1000 of AZ/M and AZ/G for the concurrent posts.
  static void SetUpTestSuite() {
    // The lambda receives a database connection and inserts the product and stock rows the tests
    // rely on.
    StartSuite("", "", [](db::Connection& conn) {
      // Runs each statement in list order, so the product rows go in before the stock rows that
      // name them.
      for (const char* sql : {
               "INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, UNIDADE, PRECO, CUSTO, ESTOQUE) VALUES ('ER1', 'ROTA', 'UN', 10, 3, 'S')",
               "INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, UNIDADE, PRECO, CUSTO, ESTOQUE) VALUES ('ER2', 'SEM', 'UN', 10, 3, 'N')",
               "INSERT INTO PRODUTO_001 (CODIGO, DESCRICAO, UNIDADE, PRECO, CUSTO, ESTOQUE) VALUES ('ER3', 'CARGA', 'UN', 10, 3, 'S')",
               "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ATIVO, BARRA, BARRACLI, QUANTIDADE) "
               "VALUES ('ER1', 'AZ', 'M', '1', '001', '000000', 'S', '7898888000013', 'CLI-ER1', 3)",
               "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ATIVO, BARRA, QUANTIDADE) "
               "VALUES ('ER1', 'AZ', 'G', '1', '001', '000000', 'S', '7898888000020', 10)",
               "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ATIVO, QUANTIDADE) "
               "VALUES ('ER2', 'AZ', 'M', '1', '001', '000000', 'S', 5)",
               "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ATIVO, QUANTIDADE) "
               "VALUES ('ER3', 'AZ', 'M', '1', '001', '000000', 'S', 1000)",
               "INSERT INTO PA_ITEN_001 (CODIGO, COR, TAM, TIPO, DEPOSITO, LOTE, ATIVO, QUANTIDADE) "
               "VALUES ('ER3', 'AZ', 'G', '1', '001', '000000', 'S', 1000)"})
        conn.execute(db::Query(sql));
    });
  }

 protected:
  // Builds one valid request header: operation code "01" and employee "000001" are the defaults
  // that the error test overrides one at a time.
  static bj::object Header(const std::string& operacao, const std::string& documento, bj::array itens) {
    bj::object h{{"documento", documento}, {"operacao", operacao}, {"tipo_bai", "01"}, {"funcionario", "000001"}};
    h["itens"] = std::move(itens);
    return h;
  }
  // The route takes a JSON array of headers, so the single header is wrapped in a one-element
  // array; answers come back as an array read at index 0.
  static HttpResponse Post(const bj::object& header, const std::string& target = "/Estoque?empresa=001") {
    return post(target, bj::serialize(bj::array{header}));
  }
  // Reads the quantity of the row for code, colour, size and deposit, with no filter on lot.
  static double Quantidade(const std::string& codigo, const std::string& cor, const std::string& tam,
                           const std::string& deposito = "001") {
    const std::string q = Scalar("SELECT QUANTIDADE FROM PA_ITEN_001 WHERE CODIGO = '" + codigo + "' AND COR = '" +
                                 cor + "' AND TAM = '" + tam + "' AND DEPOSITO = '" + deposito + "'");
    // An empty result becomes -1, so a missing row cannot be mistaken for a row holding zero.
    return q.empty() ? -1 : std::stod(q);
  }
};

TEST_F(EstoqueRoutes, HeaderErrorsRejectTheWholeRequest) {
  // One valid item, so each case fails only on the header field it changes.
  const bj::array item{bj::object{{"codigo", "ER1"}, {"cor", "AZ"}, {"tam", "G"}, {"deposito", "001"}, {"qtde", 1}}};
  struct Case {
    const char* why;
    std::function<void(bj::object&)> change;
    std::string error;
  } cases[] = {
      {"no items", [](bj::object& h) { h.erase("itens"); }, "itens inválidos."},
      {"items not an array", [](bj::object& h) { h["itens"] = "x"; }, "itens inválidos."},
      {"blank document", [](bj::object& h) { h["documento"] = " "; }, "documento inválido."},
      {"operation X", [](bj::object& h) { h["operacao"] = "X"; }, "operacao inválida."},
      {"unknown operation code", [](bj::object& h) { h["tipo_bai"] = "99"; }, "tipo_bai inválido."},
      {"unknown employee", [](bj::object& h) { h["funcionario"] = "999999"; }, "funcionario inválido."},
  };
  // Every case starts from a fresh valid header, so exactly one field is wrong per request.
  for (const Case& c : cases) {
    bj::object h = Header("S", "DOCERR", item);
    c.change(h);
    auto r = Post(h);
    // The reason string labels the failing case in the test output.
    EXPECT_EQ(r.status, 400) << c.why;
    EXPECT_EQ(ErrorOf(r), "Não foi possível processar estoque: " + c.error) << c.why;
  }
  // A body that is a JSON object instead of an array is refused too; only its status is checked.
  auto notJson = post("/Estoque?empresa=001", "{\"documento\": 1}");
  EXPECT_EQ(notJson.status, 400);
  // None of the refused requests may move stock or write journal rows: AZ/G still holds its seeded
  // 10.
  EXPECT_DOUBLE_EQ(Quantidade("ER1", "AZ", "G"), 10);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PA_MOV_001 WHERE NUM_DOCTO = 'DOCERR'"), "0");
}

// Three items: the customer bar code resolves to AZ/M, which holds 3 but is asked for 5; the plain
// bar code takes 4 of the 10 in AZ/G; colour PR has no row.
TEST_F(EstoqueRoutes, ExitRefusesWhatTheRowDoesNotHoldAndPostsTheOtherItems) {
  auto r = Post(Header("S", "DOCS1",
                       bj::array{bj::object{{"barra", "CLI-ER1"}, {"deposito", "001"}, {"qtde", 5}},
                                 bj::object{{"barra", "7898888000020"}, {"deposito", "001"}, {"qtde", 4}},
                                 bj::object{{"codigo", "ER1"}, {"cor", "PR"}, {"tam", "M"}, {"qtde", 1}}}));
  // Item refusals do not fail the request: it answers 200 and lists them in itens_erro.
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value json = Json(r);
  const bj::object& answer = json.as_array()[0].as_object();
  EXPECT_EQ(answer.at("resultado"), "Movimentação concluída.");
  EXPECT_EQ(answer.at("documento"), "DOCS1");
  const bj::array& erros = answer.at("itens_erro").as_array();
  // The two refusals come back in request order, each carrying the key it was sent with plus a
  // reason.
  ASSERT_EQ(erros.size(), 2u) << r.body;
  EXPECT_EQ(erros[0].at("barra"), "CLI-ER1");
  EXPECT_EQ(erros[0].at("motivo"), "Estoque insuficiente.");
  EXPECT_EQ(erros[1].at("codigo"), "ER1");
  EXPECT_EQ(erros[1].at("motivo"), "Item não encontrado.");
  // The customer bar code was resolved to its product, colour and size.
  const bj::array& itens = answer.at("itens").as_array();
  // itens lists all three items, refused ones included, with their resolved code, colour and size.
  ASSERT_EQ(itens.size(), 3u);
  EXPECT_EQ(itens[0].at("codigo"), "ER1");
  EXPECT_EQ(itens[0].at("tam"), "M");
  EXPECT_EQ(itens[1].at("tam"), "G");

  // AZ/M keeps its 3 and AZ/G drops from 10 to 6, so only the second item was posted.
  EXPECT_DOUBLE_EQ(Quantidade("ER1", "AZ", "M"), 3);
  EXPECT_DOUBLE_EQ(Quantidade("ER1", "AZ", "G"), 6);
  // Only the posted item leaves a journal row: exit, quantity 4, movement type MN, the header's
  // operation code and employee, described as API.
  EXPECT_EQ(Rows("SELECT OPERACAO, QTDE, TP_MOV, TIP_BAI, CODFUN, DESCRICAO FROM PA_MOV_001 WHERE NUM_DOCTO = 'DOCS1'"),
            "S|4|MN|01|000001|API\n");
  // The audit row names the product and the document of the exit.
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE CHAVE = 'ER1' AND TELA = 'ESTOQUE DE PRODUTO'"),
            "SAIDA DE ESTOQUE DE PRODUTO ER1 - DOCS1");
}

// ER1 has no AZ/G row in deposit 003, lot L1, so the entry must create one; ER2 is marked as not
// keeping stock.
TEST_F(EstoqueRoutes, EntryCreatesAMissingRowAndAProductWithoutStockIsOnlyAudited) {
  auto r = Post(Header("E", "DOCE1",
                       bj::array{bj::object{{"codigo", "ER1"}, {"cor", "AZ"}, {"tam", "G"}, {"deposito", "003"},
                                            {"lote", "L1"}, {"qtde", 7}},
                                 bj::object{{"codigo", "ER2"}, {"cor", "AZ"}, {"tam", "M"}, {"qtde", 2}}}));
  // Neither item is refused, although ER2's stock does not move.
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_TRUE(Json(r).as_array()[0].at("itens_erro").as_array().empty()) << r.body;
  // The new row holds the 7 entered, is active and takes the bar code of ER1's existing AZ/G row.
  EXPECT_EQ(Rows("SELECT QUANTIDADE, ATIVO, BARRA FROM PA_ITEN_001 WHERE CODIGO = 'ER1' AND DEPOSITO = '003' AND LOTE = 'L1'"),
            "7|S|7898888000020\n");
  // ER2 keeps its 5 and gets no journal row, only one audit row under its own screen name.
  EXPECT_DOUBLE_EQ(Quantidade("ER2", "AZ", "M"), 5);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM PA_MOV_001 WHERE CODIGO = 'ER2'"), "0");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG WHERE CHAVE = 'ER2' AND TELA = 'OBJETO ESTOQUE'"), "1");
}

// Transfers carry both deposits in the header and no operacao field; the second item asks for 99
// of AZ/M, which holds only a few.
TEST_F(EstoqueRoutes, TransferMovesEachItemBetweenDeposits) {
  bj::object h{{"documento", "DOCT1"}, {"tipo_bai", "03"}, {"funcionario", "000002"},
               {"deposito_orig", "001"}, {"deposito_dest", "002"}};
  h["itens"] = bj::array{bj::object{{"codigo", "ER1"}, {"cor", "AZ"}, {"tam", "G"}, {"qtde", 2}},
                         bj::object{{"codigo", "ER1"}, {"cor", "AZ"}, {"tam", "M"}, {"qtde", 99}}};
  // Read before posting, since earlier tests of the suite may already have moved this row.
  const double antes = Quantidade("ER1", "AZ", "G");
  auto r = Post(h, "/Estoque/Transferencia?empresa=001");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value json = Json(r);
  const bj::object& answer = json.as_array()[0].as_object();
  // Transfers report refusals inside itens with a motivo field, not in a separate itens_erro list.
  EXPECT_FALSE(answer.contains("itens_erro"));
  EXPECT_EQ(answer.at("itens").as_array()[1].at("motivo"), "Estoque insuficiente.");
  // Two leave deposit 001 and arrive in deposit 002, where the row did not exist before.
  EXPECT_DOUBLE_EQ(Quantidade("ER1", "AZ", "G"), antes - 2);
  EXPECT_DOUBLE_EQ(Quantidade("ER1", "AZ", "G", "002"), 2);
  // Each moved item writes a pair of journal rows; ordering by operation descending puts the exit
  // from 001 before the entry into 002.
  EXPECT_EQ(Rows("SELECT OPERACAO, DEPOSITO, QTDE FROM PA_MOV_001 WHERE NUM_DOCTO = 'DOCT1' ORDER BY OPERACAO DESC"),
            "S|001|2\nE|002|2\n");
  // The items give no lot, so the audit text ends with an empty LOTE.
  EXPECT_EQ(Scalar("SELECT DESCRICAO FROM LOG WHERE TELA = 'TRANSF. DE DEPOSITO - PROD.'"),
            "PROD.:ER1 COR:AZ ORIG.:001 DEST.:002 QTDE:2 LOTE:");
}

TEST_F(EstoqueRoutes, StockAndMovementQueries) {
  // Enters 1 of ER3 AZ/M into deposit 009, which no other test uses, so the movement queries below
  // can only find this document.
  ASSERT_EQ(Post(Header("E", "DOCQ1", bj::array{bj::object{{"codigo", "ER3"}, {"cor", "AZ"}, {"tam", "M"},
                                                            {"deposito", "009"}, {"qtde", 1}}}))
                .status,
            200);
  // Each case gives a target, a field, its expected values and an error text; cases with an error
  // text expect that failure instead of values.
  ExpectListCases(
      {
          {"/Estoque?empresa=001&codigo=ER3&deposito=009", "quantidade", {"1"}, ""},
          {"/Estoque?empresa=001&codigo=ER3&deposito=009&estoque=2", "", {}, "Não foi possível processar a busca do estoque: Nenhum registro encontrado."},
          {"/Estoque?empresa=001&codigo=ER3&deposito=009", "desc_deposito", {"DEPOSITO EXCLUSIVO 001"}, ""},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=00:00:00&data=" + DiaRelativo(0), "num_docto", {"DOCQ1"}, ""},
          {"/MovimentacaoLista?empresa=001&deposito=009&hora=00:00&operacao=E&data=" + DiaRelativo(-5), "num_docto", {"DOCQ1"}, ""},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=00:00&operacao=S&data=" + DiaRelativo(0), "", {},
           "Não foi possível buscar movimentação: Nenhum registro encontrado."},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=00:00&data=" + DiaRelativo(1), "", {},
           "Não foi possível buscar movimentação: Nenhum registro encontrado."},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=00:00&data=" + DiaRelativo(-6), "", {},
           "Não foi possível buscar movimentação: data inválida."},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=00:00&data=xx", "", {},
           "Não foi possível buscar movimentação: data inválida."},
          {"/Estoque/Movimento?empresa=001&deposito=009&hora=99&data=" + DiaRelativo(0), "", {},
           "Não foi possível buscar movimentação: Parâmetro de consulta inválido: hora."},
          {"/Estoque/Movimento?empresa=001&hora=00:00&data=" + DiaRelativo(0), "", {},
           "Não foi possível buscar movimentação: Parâmetro de consulta inválido: deposito."},
      },
      [](const std::string& target) { return get(target); });
}

// Six threads post eight single-item entries and exits each on ER3's two rows, then the totals are
// checked against what the answers reported as posted.
TEST_F(EstoqueRoutes, ConcurrentPostsLoseNoQuantity) {
  // 6 threads times 8 posts gives 48 requests on two rows.
  constexpr int kThreads = 6, kPerThread = 8;
  std::atomic<int> failures{0};
  // Slot 2*t holds thread t's net on M and 2*t+1 its net on G; each thread writes only its own two
  // slots, so no lock is needed.
  std::vector<double> moved(2 * kThreads, 0);  // per thread and size: the answered net movement
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        // Alternating by i+t means at any step about half the threads exit while the others enter,
        // e.g. thread 0 enters at i=0 and thread 1 exits.
        const bool saida = (i + t) % 2 == 1;
        // Exits take 2 and entries add 3, so a lost update shows as an unequal total.
        const int qtde = saida ? 2 : 3;
        // Posts 0, 3 and 6 of each thread go to G, the other five to M.
        const char* tam = i % 3 == 0 ? "G" : "M";
        // Each thread posts under its own document CONC<t>, all matched later by the journal
        // query.
        auto r = Post(Header(saida ? "S" : "E", "CONC" + std::to_string(t),
                             bj::array{bj::object{{"codigo", "ER3"}, {"cor", "AZ"}, {"tam", tam},
                                                  {"deposito", "001"}, {"qtde", qtde}}}));
        // A failed request is counted but not added to the expected movement.
        if (r.status != 200) {
          ++failures;
          continue;
        }
        auto v = bj::parse(r.body);
        // A refused item moved nothing, so it is left out of the expected net.
        if (!v.as_array()[0].at("itens_erro").as_array().empty()) continue;  // not posted
        moved[2 * t + (tam[0] == 'G')] += saida ? -qtde : qtde;
      }
    });
  // Joining first makes every thread's writes to moved visible before they are summed.
  for (auto& th : threads) th.join();
  EXPECT_EQ(failures, 0);
  for (int g = 0; g < 2; ++g) {
    double net = 0;
    for (int t = 0; t < kThreads; ++t) net += moved[2 * t + g];
    const std::string tam = g ? "G" : "M";
    // The row must end at its seeded 1000 plus every answered movement.
    EXPECT_DOUBLE_EQ(Quantidade("ER3", "AZ", tam), 1000 + net) << tam;
    // The journal's signed sum of entries minus exits for this size must match the same net.
    const std::string journal = Scalar(
        "SELECT SUM(CASE WHEN OPERACAO = 'E' THEN QTDE ELSE -QTDE END) FROM PA_MOV_001 WHERE CODIGO = 'ER3' AND "
        "TAMANHO = '" + tam + "' AND DEPOSITO = '001' AND NUM_DOCTO LIKE 'CONC%'");
    // No journal rows gives an empty sum, taken as 0.
    EXPECT_DOUBLE_EQ(journal.empty() ? 0 : std::stod(journal), net) << tam;
  }
}

}  // namespace
}  // namespace navro::test
