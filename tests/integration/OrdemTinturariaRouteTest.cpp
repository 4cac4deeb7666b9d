// Dye-house orders through their routes and errors, on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// Checks the dye-house order routes on the running server against the seeded orders 000001 to
// 000004. The first test covers which orders the list selects by date of sending, number,
// dye-house CNPJ and company, and how it sorts and pages them. The second compares the exact JSON
// of one order with all its items. Only GET requests are sent.
class OrdemTinturariaRoutes : public ServerWithDatabase {};

TEST_F(OrdemTinturariaRoutes, ListsOrdersWithAnOpenItemByDateNumberAndDyeHouse) {
  // The list needs dats unless a number is given in the path or the query. dats is a lower bound
  // on the date of sending, and it still filters a number given in the path.
  const std::string prefix = "Não foi possível buscar ordem tinturaria: ";
  // The CNPJ must match in its punctuated form, and pagina=2 with offset=1 returns the second of
  // the two orders. A path number shaped like an SQL fragment finds nothing.
  const std::string noRow = prefix + "Nenhum registro encontrado.";
  // Order 000002 has only items done with ("B") and 000003 only an item without situation.
  ExpectListCases(
      {
          {"/OrdemTinturaria", "", {}, prefix + "Parâmetro de consulta inválido: dats."},
          {"/OrdemTinturaria?cnpj=61.222.333/0001-44", "", {}, prefix + "Parâmetro de consulta inválido: dats."},
          {"/OrdemTinturaria?dats=31/02/2024", "", {}, prefix + "dats inválida."},
          {"/OrdemTinturaria/000001?dats=ontem", "", {}, prefix + "dats inválida."},
          {"/OrdemTinturaria?dats=01/01/2024", "numero", {"000001", "000004"}, ""},
          {"/OrdemTinturaria?dats=01/03/2024", "numero", {"000001"}, ""},
          {"/OrdemTinturaria?dats=02/03/2024", "", {}, noRow},
          {"/OrdemTinturaria?dats=01/01/2024&cnpj=61.222.333/0001-44", "numero", {"000001"}, ""},
          {"/OrdemTinturaria?dats=01/01/2024&cnpj=44.555.666/0001-77", "numero", {"000004"}, ""},
          {"/OrdemTinturaria?dats=01/01/2024&cnpj=61222333000144", "", {}, noRow},
          {"/OrdemTinturaria?dats=01/01/2024&pagina=2&offset=1", "numero", {"000001"}, ""},
          {"/OrdemTinturaria?numero=000004", "numero", {"000004"}, ""},
          {"/OrdemTinturaria/000004?empresa=002", "numero", {"000004"}, ""},
          {"/OrdemTinturaria/000001?dats=02/03/2024", "", {}, noRow},
          {"/OrdemTinturaria/000002", "", {}, noRow},
          {"/OrdemTinturaria/000003", "", {}, noRow},
          {"/OrdemTinturaria/000001'%20OR%20'1'='1", "", {}, noRow},
      },
      get);
  // By date of sending, then by number.
  auto r = get("/OrdemTinturaria?dats=01/01/2024");
  // The earlier date of sending comes first, so 000004 precedes 000001 in the body.
  EXPECT_LT(r.body.find(R"("numero":"000004")"), r.body.find(R"("numero":"000001")"));
}

TEST_F(OrdemTinturariaRoutes, AListedOrderShowsAllItsItems) {
  // The whole body is compared as text, so key order, number forms such as 11 and 1.8, and slashes
  // escaped as \/ must stay exactly as they are. The item with situation B is still shown, because
  // an open item is needed only to select the order.
  EXPECT_EQ(get("/OrdemTinturaria/000001").body,
            R"([{"numero":"000001","ficha":"F0001","cnpj":"61.222.333\/0001-44","dats":"01\/03\/2024",)"
            R"("datr":"15\/03\/2024","observacao":"PRIMEIRA REMESSA","itens":[)"
            R"({"codigo":"MT0001","cor":"000001","cort":"000002","fluxo":"002","desc_fluxo":"ALVEJAMENTO","custo":11,)"
            R"("custo_fluxo":2.5,"peso_liquido":120,"rolos":5,"gramatura":160,"largura":1.8,"situacao":"B","obs":""},)"
            R"({"codigo":"MT0001","cor":"000001","cort":"000004","fluxo":"001","desc_fluxo":"TINGIMENTO REATIVO",)"
            R"("custo":12.5,"custo_fluxo":3.2,"peso_liquido":250.5,"rolos":10,"gramatura":160,"largura":1.8,)"
            R"("situacao":"A","obs":"URGENTE"}]}])");
  // A flow that is not registered has no description.
  EXPECT_NE(get("/OrdemTinturaria/000004").body.find(R"("fluxo":"009","desc_fluxo":"")"), std::string::npos);
}

}  // namespace
}  // namespace navro::test
