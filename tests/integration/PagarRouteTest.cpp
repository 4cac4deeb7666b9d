// Payables through their routes, on the real server and database: the list
// of open payables released or awaiting release (demo payables 000001-000005
// of db/demo/company_payables.sql) and the release or blocking of a payable.
// Status changes work on payables the tests insert (numbers starting with
// "T", emitted in 2020), so the demo lists never see a change.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

constexpr const char* kBuscar = "Não foi possível buscar contas a pagar: ";
constexpr const char* kStatus = "Não foi possível processar status contas a pagar: ";

class PagarRoutes : public ServerWithDatabase {
 protected:
  static HttpResponse Request(const std::string& method, const std::string& target, const std::string& body) {
    return Send(port(),
                HttpRequest{method, target, {{"token", kDemoToken}, {"Content-Type", "application/json"}}, body});
  }
  static void InsertPayable(const std::string& numero, const std::string& bloqueio) {
    connect()->execute("INSERT INTO PAGTO_001 (NUM_AP, DOCTO, NUM_OS, CODCRE, DT_EMI, DT_VEN, VALOR, JUROS, DESCONTO, "
                       "VAL_PAG, VAL_DEV, HISTORICO, BLOQUEIO) VALUES ('" + numero +
                       "', 'D', '001', '000003', '2020-01-01', '2020-03-05', 250.75, 0, 0, 0, 0, '001', '" + bloqueio +
                       "')");
  }
  static std::string Bloqueio(const std::string& numero) {
    return Scalar("SELECT BLOQUEIO FROM PAGTO_001 WHERE NUM_AP = '" + numero + "'");
  }
};

TEST_F(PagarRoutes, ListsOpenReleasedOrAwaitingPayables) {
  ExpectListCases(
      {
          {"/Pagar?emissao=01/01/2025", "num_ap", {"000001", "000002"}, ""},
          {"/PagarLista?emissao=01/12/2024", "num_ap", {"000001", "000002", "000005"}, ""},
          {"/Pagar?emissao=04/03/2025", "num_ap", {"000002"}, ""},
          {"/Pagar/000001", "num_ap", {"000001"}, ""},
          {"/Pagar?numero=000005", "num_ap", {"000005"}, ""},
          {"/Pagar/000003", "", {}, std::string(kBuscar) + "Nenhum registro encontrado."},  // blocked
          {"/Pagar/000004", "", {}, std::string(kBuscar) + "Nenhum registro encontrado."},  // paid
          {"/Pagar?emissao=01/01/2025&empresa=002", "empresa", {"_002", "_002"}, ""},
          {"/Pagar?emissao=01/01/2025&todas_empresas=S&usuario=DEMO", "empresa", {"_001", "_001", "_002", "_002"}, ""},
          {"/Pagar", "", {}, std::string(kBuscar) + "Parâmetro de consulta inválido: emissao."},
          {"/Pagar?emissao=31/02/2025", "", {}, std::string(kBuscar) + "Data de emissão inválida."},
          {"/Pagar?emissao=2025-01-01", "", {}, std::string(kBuscar) + "Data de emissão inválida."},
          {"/Pagar?emissao=01/01/2025&todas_empresas=S", "", {},
           std::string(kBuscar) +
               "Parâmetro de consulta inválido. Obrigatorio informar usuario para consultar com todas_empresas."},
      },
      [](const std::string& target) { return get(target); });

  // Ordered by due date, then number, with the open balance and the names.
  auto r = get("/Pagar?emissao=01/01/2025");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::array rows = Json(r).as_array();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].at("num_ap"), "000002");
  EXPECT_DOUBLE_EQ(rows[0].at("valor").to_number<double>(), 400);
  EXPECT_EQ(rows[0].at("dt_ven"), "01/04/2025");
  EXPECT_EQ(rows[1].at("num_ap"), "000001");
  EXPECT_EQ(rows[1].at("nome"), "MALHARIA PARCEIRA LTDA");
  EXPECT_EQ(rows[1].at("desc_classe"), "MATERIA-PRIMA");
  EXPECT_EQ(rows[1].at("desc_historico"), "VENDA A PRAZO");
  EXPECT_EQ(rows[1].at("obs"), "MALHA DE MARCO");
}

TEST_F(PagarRoutes, StatusChangesReleaseAndBlockPayables) {
  InsertPayable("T001", "A");
  struct Case {
    std::string method, target, bloqueio;
  } cases[] = {
      {"PATCH", "/Pagar/Status/T001", "S"},
      {"POST", "/StatusPagar?numero=T001&usuario=FINANCEIRO", "A"},
      {"PATCH", "/Pagar/Status/T001?empresa=001", "N"},
  };
  for (const auto& c : cases) {
    auto r = Request(c.method, c.target, R"([{"bloqueio": ")" + c.bloqueio + R"("}])");
    ASSERT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(Json(r), bj::parse(R"([{"resultado":"Status pagar alterado com sucesso","numero":"T001","bloqueio":")" +
                                 c.bloqueio + R"("}])"));
    EXPECT_EQ(Bloqueio("T001"), c.bloqueio);
  }
  // The company as the request gave it; the audit row's own company column defaults to 001.
  EXPECT_EQ(Rows("SELECT DESCRICAO, USUARIO, EMPRESA, CHAVE FROM LOG WHERE TELA = 'PAGAR' AND CHAVE = 'T001' "
                 "ORDER BY DESCRICAO"),
            "LIBERACAO DA A.P. T001 SALDO 250,75 EMPRESA  STATUS PARA A VENCTO 05/03/2020|FINANCEIRO|_001|T001\n"
            "LIBERACAO DA A.P. T001 SALDO 250,75 EMPRESA  STATUS PARA S VENCTO 05/03/2020|API|_001|T001\n"
            "LIBERACAO DA A.P. T001 SALDO 250,75 EMPRESA 001 STATUS PARA N VENCTO 05/03/2020|API|_001|T001\n");
}

TEST_F(PagarRoutes, BlockingRemovesAPayableFromTheList) {
  InsertPayable("T002", "S");
  EXPECT_EQ(SortedValues(get("/Pagar?numero=T002"), "num_ap"), Strings{"T002"});
  ASSERT_EQ(Request("PATCH", "/Pagar/Status/T002", R"([{"bloqueio": "N"}])").status, 200);
  EXPECT_EQ(ErrorOf(get("/Pagar?numero=T002")), std::string(kBuscar) + "Nenhum registro encontrado.");
  ASSERT_EQ(Request("PATCH", "/Pagar/Status/T002", R"([{"bloqueio": "A"}])").status, 200);
  EXPECT_EQ(SortedValues(get("/Pagar?numero=T002"), "num_ap"), Strings{"T002"});
}

TEST_F(PagarRoutes, StatusErrorsChangeNothing) {
  InsertPayable("T003", "A");
  const std::string logBefore = Scalar("SELECT COUNT(*) FROM LOG");
  struct Case {
    std::string method, target, body, error;
  } cases[] = {
      {"POST", "/StatusPagar", R"([{"bloqueio": "S"}])", "Parâmetro inválido: numero."},
      {"PATCH", "/Pagar/Status/T003", R"([{"bloqueio": "s"}])", "bloqueio inválido."},
      {"PATCH", "/Pagar/Status/T003", R"([{"bloqueio": "X"}])", "bloqueio inválido."},
      {"PATCH", "/Pagar/Status/T003", R"([{}])", "bloqueio inválido."},
      {"PATCH", "/Pagar/Status/T003", R"([])", "bloqueio inválido."},
      {"PATCH", "/Pagar/Status/T003", R"([{"bloqueio": 1}])", "bloqueio inválido."},
      {"PATCH", "/Pagar/Status/NAOEXISTE", R"([{"bloqueio": "S"}])", "numero inválido."},
      {"PATCH", "/Pagar/Status/T003?empresa=002", R"([{"bloqueio": "S"}])", "numero inválido."},
  };
  for (const auto& c : cases) {
    auto r = Request(c.method, c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), kStatus + c.error) << c.target << " " << c.body;
  }
  EXPECT_EQ(Bloqueio("T003"), "A");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM LOG"), logBefore);
}

}  // namespace
}  // namespace navro::test
