// The server beside a customer's own database: a code column may be numeric
// in one database and text in another. Here company 001 keeps the payment
// conditions with a numeric CODCOND (as the ERP's databases do) and company
// 002 with a text one; the same requests must answer alike.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class CustomerColumnTypes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    StartSuite("", "", [](db::Connection& conn) {
      conn.execute(db::Query("DROP TABLE CONDICAO_002"));
      conn.execute(db::Query(
          "CREATE TABLE CONDICAO_002 (CODCOND VARCHAR(5) NOT NULL, DESCRICAO VARCHAR(60), DESCMAX NUMERIC(9,2), "
          "TABELA VARCHAR(5), PRAZOINI INTEGER, NRDIA INTEGER, DIAVE INTEGER, NRPAR INTEGER, PRIMARY KEY (CODCOND))"));
      for (const char* row : {"'001', 'A VISTA', 5.00, '001', 0, 0, 0, 1", "'002', '30/60/90', 2.50, '001', 30, 30, 0, 3",
                              "'004', '30/60 COM ENTRADA EM 15', 0.00, '001', 15, 30, 0, 2"})
        conn.execute(db::Query(std::string("INSERT INTO CONDICAO_002 (CODCOND, DESCRICAO, DESCMAX, TABELA, PRAZOINI, "
                                           "NRDIA, DIAVE, NRPAR) VALUES (") + row + ")"));
    });
  }

 protected:
  // The payment terms of a new order of `empresa` with condition `codcond`.
  static std::string TermsOfNewOrder(const std::string& empresa, const std::string& codcond) {
    bj::object header{{"cnpj", "12345678000190"},  {"codrep", "000001"},       {"dt_emissao", "01/01/2023"},
                      {"dt_fatura", "15/01/2023"}, {"entrega", "30/01/2023"}, {"tab_pre", "001"},
                      {"empresa", empresa},        {"pgto", "15 "},           {"codcond", codcond}};
    header["itens"] = bj::array{bj::object{
        {"tipo", "P"}, {"codigo", "000001"}, {"cor", "000001"}, {"tam", "M"}, {"preco", 49.9}, {"qtde", 1}}};
    auto r = post("/Pedido", bj::serialize(bj::array{header}));
    EXPECT_EQ(r.status, 200) << empresa << " " << codcond << " " << r.body;
    auto v = Json(r);
    if (!v.is_array() || v.as_array().empty() || !v.as_array()[0].as_object().contains("pedido")) return r.body;
    const std::string numero(v.as_array()[0].at("pedido").as_string());
    return Scalar("SELECT PGTO FROM PEDIDO_" + empresa + " WHERE NUMERO = '" + numero + "'");
  }
};

TEST_F(CustomerColumnTypes, ConditionLookUpAnswersAlikeOnNumericAndTextCodes) {
  for (const char* code : {"002", "2"}) {
    const std::string numeric = std::string("/Condicao/") + code + "?empresa=001";
    auto r = get(numeric);
    ASSERT_EQ(r.status, 200) << numeric << " " << r.body;
    EXPECT_EQ(SortedValues(r, "descricao"), Strings{"30/60/90"}) << numeric;
    EXPECT_EQ(SortedValues(r, "nrpar"), Strings{"3"}) << numeric;
  }
  auto text = get("/Condicao/002?empresa=002");
  ASSERT_EQ(text.status, 200) << text.body;
  EXPECT_EQ(SortedValues(text, "descricao"), Strings{"30/60/90"});
  EXPECT_EQ(SortedValues(text, "nrpar"), Strings{"3"});

  // A code neither column holds, or one a number cannot be: no row, on both.
  for (const char* target : {"/Condicao/9?empresa=001", "/Condicao/abc?empresa=001", "/Condicao/abc?empresa=002",
                             "/Condicao/1%27%20OR%20%271%27=%271?empresa=001"}) {
    auto none = get(target);
    EXPECT_EQ(none.status, 400) << target;
    EXPECT_EQ(ErrorOf(none), "Não foi possível buscar Condicao: Nenhum registro encontrado.") << target;
  }
}

TEST_F(CustomerColumnTypes, OrdersTakeTheirTermsFromEitherKindOfCode) {
  struct Case {
    const char* codcond;
    const char* pgto;
  } cases[] = {
      {"002", "30 60 90 "}, {"004", "30 60 "},
      {"999", "15 "},  // unknown: the terms as sent
      {"abc", "15 "},  // no number: unknown to a numeric column as to a text one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TermsOfNewOrder("001", c.codcond), c.pgto) << "numeric " << c.codcond;
    EXPECT_EQ(TermsOfNewOrder("002", c.codcond), c.pgto) << "text " << c.codcond;
  }
}

}  // namespace
}  // namespace navro::test
