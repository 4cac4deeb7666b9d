// Purchase orders through all their routes, on the real server and database.
//
// Lists and reads use company 001's demo orders (000101-000104); corrections
// change company 002's copies; status changes work on orders of 001 that the
// tests insert (numbers starting with "T", dated 2023, so the lists from
// 2024 on never see them).
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

// Drives the purchase-order routes over HTTP and then reads the tables directly to see what was
// stored. Reads and lists only query. Corrections are PATCH requests on company 002. Status
// changes are PATCH or POST requests on orders that InsertOrder adds. Refusals are checked by a
// snapshot of the affected rows and audit count, taken before the requests with Footprint or the
// same queries and compared after them, so a refused request must leave everything as it was.
// Request always sends a JSON content type and a token header, the demo token unless a test passes
// another.
class OrdemCompraRoutes : public ServerWithDatabase {
 protected:
  // Unlike get, lets a test choose the method, body and token.
  static HttpResponse Request(const std::string& method, const std::string& target, const std::string& body,
                              const std::string& token = kDemoToken) {
    return Send(port(), HttpRequest{method, target, {{"token", token}, {"Content-Type", "application/json"}}, body});
  }
  // An order of company 001 under analysis with one open line of `preco` × `qtde`.
  static void InsertOrder(const std::string& numero, const std::string& preco, const std::string& qtde) {
    auto conn = connect();
    // LIBERADO is stored empty, the blank state that the status route starts from.
    conn->execute("INSERT INTO COMPRA_001 (NUMERO, DT_EMISSAO, CODFOR, CLASSE, USUARIO, LIBERADO) VALUES ('" + numero +
                  "', '2023-01-10', '000003', '001', 'DEMO', '')");
    // Situation 'A' makes this an open line. preco and qtde are pasted into the SQL as they are,
    // so callers pass numeric text such as "50.00".
    conn->execute("INSERT INTO CO_ITEN_001 (NUMERO, ORDEM, CODIGO, PRECO, QTDE, SITUACAO) VALUES ('" + numero +
                  "', 1, 'TEC001', " + preco + ", " + qtde + ", 'A')");
  }
  static std::string Liberado(const std::string& numero) {
    // TRIM makes a padded or empty stored state come back as "", which the tests use for an order
    // under analysis.
    return Scalar("SELECT TRIM(LIBERADO) FROM COMPRA_001 WHERE NUMERO = '" + numero + "'");
  }
  // Company 002's orders, lines and correction audit rows: what a correction may change.
  static std::string Footprint() {
    // Concatenates the text of three queries into one string. Any changed field, any added or
    // removed line, or any new correction audit row therefore makes two snapshots differ.
    return Rows("SELECT NUMERO, DT_EMISSAO, DT_ENTREGA, CODFOR, CLASSE, DESCONTO, CONDICAO, USUARIO, LIBERADO, MOTIVO "
                "FROM COMPRA_002 ORDER BY NUMERO") +
           Rows("SELECT NUMERO, ORDEM, CODIGO, DESCRICAO, PRECO, QTDE, COR, TAM, DT_ENTREGA, IPI, SITUACAO "
                "FROM CO_ITEN_002 ORDER BY NUMERO, ORDEM") +
           Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'ORDEM COMPRA'");
  }
};

TEST_F(OrdemCompraRoutes, ListsOrdersWithOpenLinesByReleaseStateEmissionSupplierAndCompanies) {
  const std::string prefix = "Não foi possível buscar ordem de compra: ";
  // The blank state is asked for either by leaving liberado out or by sending a space (%20), while
  // an unknown state such as X matches nothing. todas_empresas=S lists the orders of every
  // company, but it is refused unless usuario is given.
  ExpectListCases(
      {
          // A blank release state lists the orders under analysis, stored empty or NULL.
          {"/OrdemCompra?emissao=01/01/2024", "numero", {"000101", "000104"}, ""},
          {"/OrdemCompraLista?emissao=01/01/2024&liberado=%20", "numero", {"000101", "000104"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&liberado=S", "numero", {"000102"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&liberado=N", "numero", {"000103"}, ""},
          {"/OrdemCompra?emissao=01/04/2024", "numero", {"000104"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&cnpj=44.555.666/0001-77", "numero", {"000101", "000104"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&empresa=002&liberado=S", "empresa", {"_002"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&liberado=S&todas_empresas=S&usuario=DEMO", "empresa", {"_001", "_002"}, ""},
          {"/OrdemCompra?emissao=01/01/2024&cnpj=12.345.678/0001-90", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OrdemCompra?emissao=01/01/2024&liberado=X", "", {}, prefix + "Nenhum registro encontrado."},
          {"/OrdemCompra", "", {}, prefix + "Parâmetro de consulta inválido: emissao."},
          {"/OrdemCompra?emissao=2024-01-01", "", {}, prefix + "Data de emissão inválida."},
          {"/OrdemCompra?emissao=01/01/2024&todas_empresas=S", "", {},
           prefix + "Parâmetro de consulta inválido. Obrigatorio informar usuario para consultar com todas_empresas."},
      },
      [](const std::string& target) { return get(target); });

  // Totals count the open lines only: 10 × 100 + 25.50 × 40, IPI 5% and 10% of them.
  auto rows = Json(get("/OrdemCompra?emissao=01/03/2024&offset=1"));
  const bj::object& ordem = rows.as_array().at(0).as_object();
  EXPECT_EQ(ordem.at("numero"), "000101");
  // 10 × 100 = 1000 plus 25.50 × 40 = 1020 gives 2020. IPI is 5% of 1000 = 50 plus 10% of 1020 =
  // 102, giving 152.
  EXPECT_EQ(ordem.at("valor_total").to_number<double>(), 2020);
  EXPECT_EQ(ordem.at("valor_ipi").to_number<double>(), 152);
  EXPECT_EQ(ordem.at("nome_for"), "MALHARIA PARCEIRA LTDA");
  EXPECT_EQ(ordem.at("desc_classe"), "MATERIA-PRIMA");
  EXPECT_EQ(ordem.at("email_usuario"), "demo@example.com");
  EXPECT_EQ(ordem.at("obs"), "PEDIDO DE MALHA");
}

TEST_F(OrdemCompraRoutes, ReadsOneOrderWithAllItsLines) {
  auto r = get("/OrdemCompra/000101");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value answer = Json(r);
  const bj::object& ordem = answer.as_array().at(0).as_object();
  EXPECT_EQ(ordem.at("desc_for"), "MALHARIA PARCEIRA LTDA");
  EXPECT_EQ(ordem.at("desc_classe"), "MATERIA-PRIMA");
  // The single read totals every line, not only the open ones: the third line adds 5 to the list's
  // 2020.
  EXPECT_EQ(ordem.at("valor_total").to_number<double>(), 2025);
  EXPECT_EQ(ordem.at("dt_emissao"), "05/03/2024");
  const bj::array& itens = ordem.at("itens").as_array();
  ASSERT_EQ(itens.size(), 3u);
  // Lines come back in ordem order, and ordem is a JSON number.
  EXPECT_EQ(itens[0].at("ordem").to_number<int>(), 1);
  EXPECT_EQ(itens[1].at("desc_cor"), "PRETO");
  // Each line also carries the order's note.
  EXPECT_EQ(itens[2].at("obs"), "PEDIDO DE MALHA");

  // The query-parameter route answers with the same shape as the path route.
  auto buscar = Json(get("/BuscarOrdemCompra?numero=000102"));
  EXPECT_EQ(buscar.as_array().at(0).at("itens").as_array().size(), 1u);
  EXPECT_EQ(buscar.as_array().at(0).at("desc_classe"), "AVIAMENTOS");

  const std::string prefix = "Não foi possível buscar ordem de compra: ";
  // An unknown number is reported as no record, while a missing numero is a parameter error.
  EXPECT_EQ(ErrorOf(get("/OrdemCompra/999")), prefix + "Nenhum registro encontrado.");
  EXPECT_EQ(ErrorOf(get("/BuscarOrdemCompra")), prefix + "Parâmetro de consulta inválido: numero.");
}

TEST_F(OrdemCompraRoutes, CorrectionUpdatesHeaderAndLinesByOrdemAndIsAudited) {
  auto r = Request("PATCH", "/OrdemCompra/000101?empresa=002", R"([{"obs":"CORRIGIDA","condicao":5,"liberado":"S",
      "dt_entrega":"10/05/2024","usuario":null,
      "itens":[{"ordem":1,"preco":11,"qtde":null},{"ordem":"2","descricao":"MALHA PENTEADA 30/1","qtde":50}]}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Ordem de compra alterada com sucesso","numero":"000101"}])");
  // The release state is the status route's alone.
  EXPECT_EQ(Rows("SELECT CONDICAO, DT_ENTREGA, USUARIO, TRIM(LIBERADO) FROM COMPRA_002 WHERE NUMERO = '000101'"),
            "5|10/05/2024|DEMO|\n");
  EXPECT_EQ(Scalar("SELECT OBS FROM COMPRA_002 WHERE NUMERO = '000101'"), "CORRIGIDA");
  EXPECT_EQ(Rows("SELECT ORDEM, DESCRICAO, PRECO, QTDE FROM CO_ITEN_002 WHERE NUMERO = '000101' ORDER BY ORDEM"),
            "1|MALHA PENTEADA|11|100\n2|MALHA PENTEADA 30/1|25,5|50\n3|BOTAO 4 FUROS|0,05|100\n");
  // Company 001's copy of the same order keeps price 10, so empresa=002 confines the correction to
  // that company's tables.
  EXPECT_EQ(Rows("SELECT ORDEM, PRECO FROM CO_ITEN_001 WHERE NUMERO = '000101' AND ORDEM = 1"), "1|10\n");
  // The audit row holds the totals after the correction: 11 × 100 + 25.5 × 50 + 0.05 × 100 = 1100
  // + 1275 + 5 = 2380, and 100 + 50 + 100 = 250 units.
  EXPECT_EQ(Rows("SELECT DESCRICAO, USUARIO, EMPRESA FROM LOG WHERE TELA = 'ORDEM COMPRA'"),
            "INCLUSAO / ALTERACAO ORDEM DE COMPRA: 000101 VL. TOTAL: 2380 QTDE. TOTAL: 250|API|_002\n");
}

TEST_F(OrdemCompraRoutes, RefusedCorrectionsChangeNothing) {
  // Taken once for all cases. Even the first case, whose first item is valid and whose second
  // lacks ordem, must leave this snapshot unchanged.
  const std::string before = Footprint();
  const std::string prefix = "Não foi possível alterar ordem de compra: ";
  // Each case expects status 400 and this prefix followed by its error. ordem must be an integer
  // or integer text, so "abc", 1.5, null and a non-array itens all get the same message.
  struct Case {
    const char* target;
    const char* body;
    std::string error;
  } cases[] = {
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":1,"preco":1},{"preco":2}]}])",
       "item com ordem inválida."},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":"abc","preco":1}]}])",
       "item com ordem inválida."},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":1.5}]}])", "item com ordem inválida."},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":null}]}])", "item com ordem inválida."},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":"1"}])", "item com ordem inválida."},
      {"/OrdemCompra/999?empresa=002", R"([{"obs":"X"}])", "numero inválido."},
      {"/OrdemCompra/%20?empresa=002", R"([{"obs":"X"}])", "Parâmetro inválido: numero."},
      {"/OrdemCompra/000102?empresa=002", R"({"obs":"X"})", "O corpo da requisição deve ser um array JSON."},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","dt_entrega":"32/01/2024"}])",
       "Campo em formato inválido: dt_entrega"},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":1,"dt_fatura":"ontem"}]}])",
       "Campo em formato inválido: dt_fatura"},
      {"/OrdemCompra/000102?empresa=002", R"([{"obs":"X","itens":[{"ordem":1,"qtde":"muitos"}]}])",
       "Campo em formato inválido: qtde"},
  };
  for (const auto& c : cases) {
    auto r = Request("PATCH", c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  // Equal snapshots show that no refused request left any write behind.
  EXPECT_EQ(Footprint(), before);
}

// Each inserted order has one open line, so its stored total is preco × qtde: 5000.00, 4999.99,
// 5000.01 and 90000.00.
TEST_F(OrdemCompraRoutes, ApprovalLimitIsCheckedAgainstTheStoredTotalOfTheNamedApprover) {
  InsertOrder("T500000", "50.00", "100");  // 5000.00
  InsertOrder("T499999", "4999.99", "1");
  InsertOrder("T500001", "5000.01", "1");
  InsertOrder("TGRANDE", "900.00", "100");
  // GESTOR holds no limit row; it gets a token of its own for this test.
  connect()->execute("UPDATE ACESSO_USUARIOS SET TOKEN = 'gestor-token-test' WHERE CODIGO = '003'");

  const std::string prefix = "Não foi possível atualizar status ordem de compra: ";
  // The limit is inclusive, so 5000.00 passes and 5000.01 fails. A valor_total sent in the body
  // does not change the check, and a rejection with N over the limit is refused as well. Every
  // refusal leaves the state blank.
  const std::string excedeu = prefix + "Ordem de compra excedeu o valor máximo permitido.";
  struct Case {
    std::string method, target, body, token, error, liberado;  // liberado: the stored state afterwards
  } cases[] = {
      // DEMO's limit is 5000 (its greatest row of kind 2).
      {"PATCH", "/OrdemCompra/Status/T500000?usuario=DEMO", R"([{"liberado":"S"}])", kDemoToken, "", "S"},
      {"POST", "/StatusOrdemCompra?numero=T499999&usuario=DEMO", R"([{"liberado":"S"}])", kDemoToken, "", "S"},
      {"POST", "/StatusOrdemCompra?numero=T500001&usuario=DEMO", R"([{"liberado":"S","valor_total":1}])", kDemoToken,
       excedeu, ""},
      {"POST", "/StatusOrdemCompra?numero=T500001&usuario=DEMO", R"([{"liberado":"N"}])", kDemoToken, excedeu, ""},
      // The name is compared without regard to case, and the limit still applies.
      {"POST", "/StatusOrdemCompra?numero=T500001&usuario=demo", R"([{"liberado":"S"}])", kDemoToken, excedeu, ""},
      // The token decides who approves: DEMO's token cannot approve as GESTOR.
      {"POST", "/StatusOrdemCompra?numero=TGRANDE&usuario=GESTOR", R"([{"liberado":"S"}])", kDemoToken,
       prefix + "Parâmetro inválido: usuario.", ""},
      {"POST", "/StatusOrdemCompra?numero=TGRANDE&usuario=DEMO", R"([{"liberado":"S"}])", "gestor-token-test",
       prefix + "Parâmetro inválido: usuario.", ""},
      {"POST", "/StatusOrdemCompra?numero=TGRANDE&usuario=Gestor", R"([{"liberado":"S"}])", "gestor-token-test", "",
       "S"},
      {"POST", "/StatusOrdemCompra?numero=TGRANDE&usuario=GESTOR", "[]", "gestor-token-test", "", ""},
  };
  // usuario must name the token's own user, compared without regard to case. GESTOR, which has no
  // limit row, approves the 90000.00 order.
  for (const auto& c : cases) {
    auto r = Request(c.method, c.target, c.body, c.token);
    // Takes the order number as the 7 characters from the first capital T of the target. This
    // works because the route text has no capital T and each inserted number is 7 characters long.
    const std::string numero = c.target.substr(c.target.find('T'), 7);
    if (c.error.empty()) {
      EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    } else {
      EXPECT_EQ(r.status, 400) << c.target;
      EXPECT_EQ(ErrorOf(r), c.error) << c.target << " " << c.body;
    }
    // The stored state is checked in every case, so the last case shows that an empty array
    // succeeds and takes TGRANDE from S back to blank.
    EXPECT_EQ(Liberado(numero), c.liberado) << c.target << " " << c.body;
  }
  // Removes GESTOR's token again so that no later test can authenticate with it.
  connect()->execute("UPDATE ACESSO_USUARIOS SET TOKEN = NULL WHERE CODIGO = '003'");
}

TEST_F(OrdemCompraRoutes, StatusChangeWritesReasonClassAndAuditOrRefusesBadInput) {
  // One open line of 10.00 × 3 = 30.00.
  InsertOrder("TSTATUS", "10.00", "3");
  // A rejection with motivo and classe writes all three columns. The audit row carries the
  // reason's description rather than its code, together with the class code.
  auto r = Request("POST", "/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO",
                   R"([{"liberado":"N","motivo":"002","classe":"002"}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body,
            R"([{"resultado":"Status da ordem de compra alterado com sucesso","numero":"TSTATUS","liberado":"N"}])");
  EXPECT_EQ(Rows("SELECT LIBERADO, MOTIVO, CLASSE FROM COMPRA_001 WHERE NUMERO = 'TSTATUS'"), "N|002|002\n");
  EXPECT_EQ(Rows("SELECT TELA, DESCRICAO, USUARIO, EMPRESA FROM LOG WHERE CHAVE = 'TSTATUS'"),
            "LIBERACAO DE OC|REJEITADO OC: TSTATUS MOTIVO: CLIENTE SOLICITOU ALTERACAO CLASSE: 002|DEMO|_001\n");

  // Covers every company 001 order and the count of status audit rows.
  const std::string before = Rows("SELECT NUMERO, LIBERADO, MOTIVO, CLASSE FROM COMPRA_001 ORDER BY NUMERO") +
                             Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'LIBERACAO DE OC'");
  // liberado must be the exact string S or N, so lowercase, a leading space or a number is
  // refused. An unknown motivo, classe or order is refused, and so is a missing usuario or numero.
  const std::string prefix = "Não foi possível atualizar status ordem de compra: ";
  struct Case {
    const char* target;
    const char* body;
    std::string error;
  } cases[] = {
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"([{"liberado":"s"}])", "liberado inválido."},
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"([{"liberado":" S"}])", "liberado inválido."},
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"([{"liberado":1}])", "liberado inválido."},
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"([{"liberado":"S","motivo":"999"}])", "motivo inválido"},
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"([{"liberado":"S","classe":"999"}])", "classe inválida"},
      {"/StatusOrdemCompra?numero=999&usuario=DEMO", R"([{"liberado":"S"}])", "ordem de compra inválida"},
      {"/StatusOrdemCompra?numero=TSTATUS", R"([{"liberado":"S"}])", "Parâmetro inválido: usuario."},
      {"/StatusOrdemCompra?usuario=DEMO", R"([{"liberado":"S"}])", "Parâmetro inválido: numero."},
      {"/StatusOrdemCompra?numero=TSTATUS&usuario=DEMO", R"({"liberado":"S"})",
       "O corpo da requisição deve ser um array JSON."},
  };
  for (const auto& c : cases) {
    auto r = Request("POST", c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.target << " " << c.body;
  }
  // Equal snapshots show that no refused case changed a state, reason, class or audit count.
  EXPECT_EQ(Rows("SELECT NUMERO, LIBERADO, MOTIVO, CLASSE FROM COMPRA_001 ORDER BY NUMERO") +
                Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'LIBERACAO DE OC'"),
            before);
}

}  // namespace
}  // namespace navro::test
