// Quotations through all their routes, on the real server and database.
//
// Reads use company 001's demo quotations (123/2024 and 000045); the
// supplier's answers change company 002's copies, so reads stay as installed.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class CotacaoRoutes : public ServerWithDatabase {
 protected:
  static HttpResponse Patch(const std::string& target, const std::string& body) {
    return Send(port(),
                HttpRequest{"PATCH", target, {{"token", kDemoToken}, {"Content-Type", "application/json"}}, body});
  }
  // Company 002's quotation lines and audit rows: what an answer may change.
  static std::string Footprint() {
    return Rows("SELECT NUMERO, MATERIAL, COR, TAM, DATA, CONDICAO, FRETE, SITUACAO, USUARIO, CODCRE, PRECO, QTDE, "
                "IPI, ICMS, OBS_ITEM, DT_RESPOSTA FROM COTACAO_002 ORDER BY NUMERO, MATERIAL, COR, TAM") +
           Scalar("SELECT COUNT(*) FROM LOG WHERE TELA = 'COTACAO'");
  }
};

TEST_F(CotacaoRoutes, ListsByEmissionSupplierAndCompanies) {
  const std::string prefix = "Não foi possível buscar cotação: ";
  ExpectListCases(
      {
          {"/Cotacao?emissao=01/03/2024", "numero", {"000045", "123/2024"}, ""},
          {"/Cotacao?emissao=02/03/2024", "numero", {"000045"}, ""},
          {"/Cotacao?emissao=01/03/2024&cnpj=44.555.666/0001-77", "numero", {"000045", "123/2024"}, ""},
          {"/Cotacao?emissao=01/03/2024&empresa=002", "empresa", {"_002", "_002"}, ""},
          {"/Cotacao?emissao=01/03/2024&todas_empresas=S&usuario=DEMO", "empresa", {"_001", "_001", "_002", "_002"}, ""},
          {"/Cotacao?emissao=01/03/2024&cnpj=12.345.678/0001-90", "", {}, prefix + "Nenhum registro encontrado."},
          {"/Cotacao?emissao=01/05/2024", "", {}, prefix + "Nenhum registro encontrado."},
          {"/Cotacao", "", {}, prefix + "Parâmetro de consulta inválido: emissao."},
          {"/Cotacao?emissao=%20", "", {}, prefix + "Parâmetro de consulta inválido: emissao."},
          {"/Cotacao?emissao=1/3/2024", "", {}, prefix + "Data de emissão inválida."},
          {"/Cotacao?emissao=31/02/2024", "", {}, prefix + "Data de emissão inválida."},
          {"/Cotacao?emissao=01/03/2024&todas_empresas=S", "", {},
           prefix + "Parâmetro de consulta inválido. Obrigatorio informar usuario para consultar com todas_empresas."},
      },
      [](const std::string& target) { return get(target); });

  auto rows = Json(get("/Cotacao?emissao=01/03/2024&pagina=1&offset=1"));
  ASSERT_EQ(rows.as_array().size(), 1u);
  EXPECT_EQ(bj::serialize(rows),
            R"([{"numero":"123/2024","data":"01/03/2024","condicao":4,"frete":0,"situacao":"A",)"
            R"("obs":"ENTREGA EM BLUMENAU","empresa":"_001"}])");
}

TEST_F(CotacaoRoutes, ReadsOneQuotationWithItsLinesAlsoWhenTheNumberHoldsASlash) {
  auto r = get("/Cotacao/123/2024");
  ASSERT_EQ(r.status, 200) << r.body;
  const bj::value answer = Json(r);
  const bj::object& cotacao = answer.as_array().at(0).as_object();
  EXPECT_EQ(cotacao.at("numero"), "123/2024");
  EXPECT_EQ(cotacao.at("usuario"), "DEMO");
  EXPECT_EQ(cotacao.at("email_usuario"), "demo@example.com");
  EXPECT_EQ(cotacao.at("obs"), "ENTREGA EM BLUMENAU");
  const bj::array& itens = cotacao.at("itens").as_array();
  ASSERT_EQ(itens.size(), 2u);
  EXPECT_EQ(itens[0].at("desc_cor"), "BRANCO");
  EXPECT_EQ(itens[1].at("desc_cor"), "PRETO");
  EXPECT_EQ(itens[1].at("qtde").to_number<double>(), 120);

  auto plain = Json(get("/Cotacao/000045"));
  EXPECT_EQ(plain.as_array().at(0).at("itens").as_array().size(), 1u);
  EXPECT_EQ(plain.as_array().at(0).at("email_usuario"), "gestor@example.com");

  const std::string prefix = "Não foi possível buscar cotação: ";
  for (const char* target : {"/Cotacao/123", "/Cotacao/999", "/Cotacao/123/2023", "/Cotacao/000045?empresa=003x"}) {
    auto missing = get(target);
    EXPECT_EQ(missing.status, 400) << target;
    EXPECT_EQ(ErrorOf(missing).rfind(prefix, 0), 0u) << target << " " << missing.body;
  }
  EXPECT_EQ(ErrorOf(get("/Cotacao/999")), prefix + "Nenhum registro encontrado.");
  EXPECT_EQ(ErrorOf(get("/Cotacao/%20")), prefix + "Parâmetro de consulta inválido: numero.");
}

TEST_F(CotacaoRoutes, SupplierAnswerUpdatesHeaderAndLinesAndIsAudited) {
  const std::string before = Rows("SELECT MATERIAL, COR, TAM FROM COTACAO_002 WHERE NUMERO = '123/2024' ORDER BY COR");
  auto r = Patch("/Cotacao/123/2024?empresa=002", R"([{"condicao":5,"obs":"RESPOSTA DO FORNECEDOR","situacao":null,
      "material":"OUTRO","codcre":"000001","dt_resposta":"20/03/2024",
      "itens":[{"material":"TEC001","cor":"000001","tam":"U","preco":12.5,"ipi":5,"obs_item":"PRONTA ENTREGA"},
               {"material":"TEC001","cor":"000002","tam":"U","preco":"13.75","qtde":null}]}])");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Cota\u00E7\u00E3o alterada com sucesso","numero":"123\/2024"}])");

  const std::string where = " FROM COTACAO_002 WHERE NUMERO = '123/2024' ORDER BY COR";
  // Header members reach every line; null and absent members leave the stored values; the line keys and the
  // supplier stay.
  EXPECT_EQ(Rows("SELECT CONDICAO, SITUACAO, CODCRE, DATA, DT_RESPOSTA" + where),
            "5|A|000003|01/03/2024|20/03/2024\n5|A|000003|01/03/2024|20/03/2024\n");
  EXPECT_EQ(Rows("SELECT MATERIAL, COR, TAM" + where), before);
  EXPECT_EQ(Rows("SELECT PRECO, IPI, QTDE, OBS_ITEM" + where), "12,5|5|250|PRONTA ENTREGA\n13,75||120|\n");
  EXPECT_EQ(Scalar("SELECT OBS FROM COTACAO_002 WHERE NUMERO = '123/2024' AND COR = '000002'"),
            "RESPOSTA DO FORNECEDOR");
  // Company 001's quotation is untouched.
  EXPECT_EQ(Rows("SELECT CONDICAO, PRECO FROM COTACAO_001 WHERE NUMERO = '123/2024' ORDER BY COR"), "4|\n4|\n");
  EXPECT_EQ(Rows("SELECT TELA, DESCRICAO, USUARIO, EMPRESA, OPERACAO FROM LOG WHERE CHAVE = '123/2024'"),
            "COTACAO|INCLUSAO/ALTERACAO DA COTACAO: 123/2024|API|_002|Alteração\n");
}

TEST_F(CotacaoRoutes, RefusedAnswersChangeNothing) {
  const std::string before = Footprint();
  const std::string prefix = "Não foi possível alterar cotação: ";
  struct Case {
    const char* target;
    const char* body;
    std::string error;
  } cases[] = {
      {"/Cotacao/000045?empresa=002",
       R"([{"obs":"X","itens":[{"material":"BOT010","cor":"000003","tam":"P","preco":1},
                               {"material":"BOT010","cor":"000003","preco":2}]}])",
       "item inválido."},
      {"/Cotacao/000045?empresa=002", R"([{"itens":[{"material":"BOT010","cor":"","tam":"P"}]}])", "item inválido."},
      {"/Cotacao/000045?empresa=002", R"([{"obs":"X","itens":{"material":"BOT010"}}])", "item inválido."},
      {"/Cotacao/000045?empresa=002", R"([{"obs":"X","itens":[1]}])", "item inválido."},
      {"/Cotacao/999?empresa=002", R"([{"obs":"X"}])", "numero inválido."},
      {"/Cotacao/123?empresa=002", R"([{"obs":"X"}])", "numero inválido."},
      {"/Cotacao/%20?empresa=002", R"([{"obs":"X"}])", "Parâmetro inválido: numero."},
      {"/Cotacao/000045?empresa=002", R"({"obs":"X"})", "O corpo da requisição deve ser um array JSON."},
      {"/Cotacao/000045?empresa=002", "[]", "Nenhum registro informado."},
      {"/Cotacao/000045?empresa=002", "[1]", "O primeiro elemento do corpo deve ser um objeto."},
      {"/Cotacao/000045?empresa=002", R"([{"obs":"X","dt_resposta":"31/02/2024"}])",
       "Campo em formato inválido: dt_resposta"},
      {"/Cotacao/000045?empresa=002",
       R"([{"obs":"X","itens":[{"material":"BOT010","cor":"000003","tam":"P","preco":"doze"}]}])",
       "Campo em formato inválido: preco"},
  };
  for (const auto& c : cases) {
    auto r = Patch(c.target, c.body);
    EXPECT_EQ(r.status, 400) << c.target << " " << c.body;
    EXPECT_EQ(ErrorOf(r), prefix + c.error) << c.body;
  }
  EXPECT_EQ(Footprint(), before);
}

}  // namespace
}  // namespace navro::test
