// Representatives, their ledger entries and customer groups, on the real
// server and database. These routes only read: the suite shares one database.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class RepresentanteRoutes : public ServerWithDatabase {};

TEST_F(RepresentanteRoutes, RepresentativesByCodeTaxNumberAndName) {
  const std::string fail = "Não foi possível buscar Representante: Nenhum registro encontrado.";
  ExpectListCases(
      {
          {"/Representante", "codrep", {"000001", "000002"}, ""},
          {"/RepresentanteLista", "codrep", {"000001", "000002"}, ""},
          {"/Representante/000002", "codrep", {"000002"}, ""},
          {"/Representante?codrep=000001", "codrep", {"000001"}, ""},
          {"/RepresentanteLista?cnpj=55.666.777/0001-88", "codrep", {"000001"}, ""},
          {"/Representante?nome=vendas", "codrep", {"000002"}, ""},
          {"/Representante?nome=sul&empresa=002", "codrep", {"000001"}, ""},
          {"/Representante?pagina=2&offset=1", "codrep", {"000002"}, ""},
          {"/Representante/999999", "", {}, fail},
          {"/Representante?cnpj=1'%20OR%20'1'='1", "", {}, fail},
      },
      get);

  auto one = Json(get("/Representante/000001")).as_array().at(0).as_object();
  std::vector<std::string> keys;
  for (const auto& kv : one) keys.emplace_back(kv.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"codrep", "nome", "cpf", "ativo", "email", "celular", "comissao",
                                            "comissao2", "comissao3", "comissao4"}));
  EXPECT_EQ(one.at("cpf").as_string(), "111.222.333-96");
  EXPECT_DOUBLE_EQ(one.at("comissao2").to_number<double>(), 4);
}

TEST_F(RepresentanteRoutes, InactiveRepresentativesAreNotListed) {
  auto conn = connect();
  conn->execute("UPDATE REPRESEN_002 SET ATIVO = 'N' WHERE CODREP = '000002'");
  auto r = get("/Representante/000002?empresa=002");
  conn->execute("UPDATE REPRESEN_002 SET ATIVO = 'S' WHERE CODREP = '000002'");
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(ErrorOf(r), "Não foi possível buscar Representante: Nenhum registro encontrado.");
}

TEST_F(RepresentanteRoutes, LedgerFiltersByRepresentativePaymentAndDate) {
  const std::string none = "Não foi possível buscar Lançamentos: Nenhum registro encontrado.";
  const std::string badDate = "Não foi possível buscar Lançamentos: dt_lan inválida.";
  // Entry 4 is of another kind (F) and never listed.
  ExpectListCases(
      {
          // The fixed segment reaches the ledger, not a representative coded "Lancamento".
          {"/Representante/Lancamento", "codigo", {"1", "2", "3", "5"}, ""},
          {"/Representante/Lancamento/000001", "codigo", {"1", "2", "3"}, ""},
          {"/Representante/Lancamento?codrep=000002", "codigo", {"5"}, ""},
          {"/Representante/Lancamento/000001?pago=S", "codigo", {"1"}, ""},
          {"/Representante/Lancamento/000001?pago=N", "codigo", {"2", "3"}, ""},
          {"/Representante/Lancamento/000001?pago=X", "codigo", {"1", "2", "3"}, ""},
          {"/Representante/Lancamento/000001?dt_lan=15/02/2024", "codigo", {"2", "3"}, ""},
          {"/Representante/Lancamento/000001?dt_lan=16/02/2024&pago=N", "codigo", {"3"}, ""},
          {"/Representante/Lancamento/000001?dt_lan=1/3/2024", "codigo", {"3"}, ""},
          {"/Representante/Lancamento/000001?pagina=2&offset=2", "codigo", {"3"}, ""},
          {"/Representante/Lancamento/000001?dt_lan=21/03/2024", "", {}, none},
          {"/Representante/Lancamento/000003", "", {}, none},
          {"/Representante/Lancamento/000001?dt_lan=31/02/2024", "", {}, badDate},
          {"/Representante/Lancamento/000001?dt_lan=2024-03-01", "", {}, badDate},
          {"/Representante/Lancamento/000001?dt_lan=ontem", "", {}, badDate},
      },
      get);

  auto rows = Json(get("/Representante/Lancamento/000001")).as_array();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(bj::serialize(rows[0]),
            R"({"codigo":1,"dt_lan":"10/01/2024","dt_pago":"10/02/2024","codcli":"000001",)"
            R"("nome":"REPRESENTACOES SUL LTDA","valor":350,"op":"00001","descricao":"COMISSAO PEDIDO 00001",)"
            R"("pago":"S"})");
  EXPECT_EQ(rows[1].at("dt_pago").as_string(), "");  // not paid yet
}

TEST_F(RepresentanteRoutes, UnpaidEntriesWithoutPaymentMarkCountAsUnpaid) {
  auto conn = connect();
  conn->execute("UPDATE FACCAO4_002 SET PAGO = NULL WHERE CODIGO = 2");
  auto r = get("/Representante/Lancamento/000001?pago=N&empresa=002");
  conn->execute("UPDATE FACCAO4_002 SET PAGO = 'N' WHERE CODIGO = 2");
  EXPECT_EQ(SortedValues(r, "codigo"), (Strings{"2", "3"})) << r.body;
}

TEST_F(RepresentanteRoutes, CustomerGroupsByCodeAndDescription) {
  const std::string none = "Não foi possível buscar Grupo de Cliente: Nenhum registro encontrado.";
  ExpectListCases(
      {
          {"/GrupoCliente", "codigo", {"001", "002", "003"}, ""},
          {"/GrupoCliente/002", "codigo", {"002"}, ""},
          {"/GrupoCliente?descricao=bout", "codigo", {"002"}, ""},
          {"/GrupoCliente?descricao=a&empresa=002", "codigo", {"001", "003"}, ""},
          {"/GrupoCliente?pagina=2&offset=2", "codigo", {"003"}, ""},
          {"/GrupoCliente/009", "", {}, none},
          {"/GrupoCliente/001?descricao=BOUTIQUES", "", {}, none},
      },
      get);
  EXPECT_EQ(bj::serialize(Json(get("/GrupoCliente/002"))),
            R"([{"codigo":"002","descricao":"BOUTIQUES","desconto":5,"analise":"S"}])");
  // Every group the demo customers name exists.
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ENTIDADE_001 E WHERE E.GRUPO IS NOT NULL AND NOT EXISTS "
                   "(SELECT 1 FROM GRUPO_CLI_001 G WHERE G.CODIGO = E.GRUPO)"),
            "0");
}

}  // namespace
}  // namespace navro::test
