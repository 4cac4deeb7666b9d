// Production orders: the order list with its items and the sector balances,
// on the real server.
#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// Checks the production-order routes against the running server and its seeded orders 000201 and
// 000202. The first test covers which orders the list and the single read select. The second
// covers the parts and items nested in an order. The third covers the balances of one part in one
// sector, reached by two routes. Every request is a GET whose answer is only read, so the tests
// write nothing that another test would see.
class OPRoutes : public ServerWithDatabase {};

TEST_F(OPRoutes, ListsFilterByStartTypeAndPrintCodes) {
  // Every refusal message starts with this prefix, followed by the reason.
  const std::string prefix = "Não foi possível buscar OP: ";
  // Each case gives a target, the field whose values are compared, the expected values and, for a
  // refusal, the expected message. emissao works as a lower bound: 03/06/2024 lists both orders
  // and 04/06/2024 only 000202. Print codes may be separated by ';' or ',', and code 9 adds
  // nothing. A value shaped like an SQL fragment must find no rows rather than widen the filter. A
  // missing or impossible date is refused.
  ExpectListCases(
      {
          {"/OP?emissao=03/06/2024", "numero", {"000201", "000202"}, ""},
          {"/OPLista?emissao=04/06/2024", "numero", {"000202"}, ""},
          {"/OP/000201", "numero", {"000201"}, ""},
          {"/OP?numero=000202", "numero", {"000202"}, ""},
          {"/OP?emissao=01/06/2024&tipo=N", "numero", {"000201"}, ""},
          {"/OP?emissao=01/06/2024&impof=1;2", "numero", {"000201", "000202"}, ""},
          {"/OP?emissao=01/06/2024&impof=2,9", "numero", {"000202"}, ""},
          {"/OP?emissao=01/06/2024&impof=1)%20OR%20(1=1", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OP?emissao=01/01/2030", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OP", "", {}, prefix + "Parâmetro de consulta inválido: emissao."},
          {"/OP?emissao=31/02/2024", "", {}, prefix + "emissao inválida."},
          {"/OP?emissao=01/06/2024&empresa=002", "numero", {"000201", "000202"}, ""},
      },
      [](const std::string& t) { return get(t); });
}

TEST_F(OPRoutes, AnOrderCarriesItsPartsAndItems) {
  // The single read still answers with an array, so only its first element is read.
  auto order = Json(get("/OP/000201")).as_array().at(0).as_object();
  EXPECT_EQ(boost::json::serialize(order.at("partes")), R"(["001","002"])");
  EXPECT_EQ(order.at("deposito"), "001");
  const auto& items = order.at("itens").as_array();
  ASSERT_EQ(items.size(), 2u);
  EXPECT_EQ(items[0].as_object().at("cor"), "000001");
  EXPECT_EQ(items[0].as_object().at("barra"), "7890000000200");
  EXPECT_EQ(items[0].as_object().at("barracli"), "CLI-200");
  // Items carry only their own fields; the order's numero, start date and acrescimo are not
  // repeated in each item.
  EXPECT_FALSE(items[0].as_object().contains("numero"));
  EXPECT_FALSE(items[0].as_object().contains("dt_inicio"));
  EXPECT_FALSE(items[0].as_object().contains("acrescimo"));
  EXPECT_EQ(items[1].as_object().at("tam"), "M");

  // An order without parts still has the key, as an empty array rather than a missing key or null.
  auto noParts = Json(get("/OP/000202")).as_array().at(0).as_object();
  EXPECT_EQ(boost::json::serialize(noParts.at("partes")), "[]");
}

TEST_F(OPRoutes, SectorBalancesSumTheLotsPerColourAndSize) {
  // Both parte and setor are required, and the lots of 000201 in this part and sector come back as
  // one item.
  auto r = get("/OP/Movimento/000201?parte=001&setor=001");
  ASSERT_EQ(r.status, 200) << r.body;
  const auto answer = Json(r).as_array().at(0).as_object();
  EXPECT_EQ(answer.at("codigo"), "000002");
  EXPECT_EQ(answer.at("setor"), "001");
  const auto& items = answer.at("itens").as_array();
  ASSERT_EQ(items.size(), 1u);
  // Comparing the serialized text requires 14 and 2 to be JSON integers, not strings or floating
  // values.
  EXPECT_EQ(boost::json::serialize(items[0].as_object().at("qt_orig")), "14");
  EXPECT_EQ(boost::json::serialize(items[0].as_object().at("quant")), "2");
  EXPECT_EQ(items[0].as_object().at("barra"), "7890000000200");

  const std::string prefix = "Não foi possível buscar movimentação de OP: ";
  // The query-parameter route also filters by codcli, where an unknown customer gives no record.
  // An unknown order number is refused as invalid rather than reported as empty.
  ExpectListCases(
      {
          {"/BuscarMovimentacaoOP?numero=000201&parte=001&setor=002&codcli=000001", "setor", {"002"}, ""},
          {"/BuscarMovimentacaoOP?numero=000201&parte=001&setor=002&codcli=999999", "", {},
           prefix + "Nenhum registro encontrado."},
          {"/OP/Movimento/999999?parte=001&setor=001", "", {}, prefix + "op inválida."},
          {"/OP/Movimento/000201?setor=001", "", {}, prefix + "Parâmetro de consulta inválido: parte."},
          {"/OP/Movimento/000201?parte=001", "", {}, prefix + "Parâmetro de consulta inválido: setor."},
          {"/BuscarMovimentacaoOP?parte=001&setor=001", "", {}, prefix + "Parâmetro de consulta inválido: numero."},
      },
      [](const std::string& t) { return get(t); });
}

}  // namespace
}  // namespace navro::test
