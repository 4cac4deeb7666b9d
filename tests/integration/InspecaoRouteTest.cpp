// Inspection uploads and their photographs, on the real server.
#include <fstream>
#include <sstream>

#include "RouteTestHelpers.h"
#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
namespace bj = boost::json;

class InspecaoRoutes : public ServerWithDatabase {
 protected:
  static fs::path PhotoFolder() { return server().folder() / "arquivos" / "inspecao"; }
  static std::string Read(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
  }
  static std::string Photos(const bj::object& header, const std::vector<std::string>& images) {
    bj::object item = header;
    bj::array encoded;
    for (const auto& i : images) encoded.emplace_back(utils::EncodeBase64(i));
    item["imagens"] = encoded;
    return bj::serialize(bj::array{item});
  }
};

// An inspection of order 000101 (product 000001) with two defects.
bj::object Inspection() {
  return bj::object{
      {"numero", "000101"}, {"inspetor", "I1"}, {"revisor", "R1"}, {"cor", "AZ"}, {"tam", "M"},
      {"dt_lan", "10/06/2024"}, {"insumo", "MT0001"},
      {"defeitos", bj::array{bj::object{{"codigo", "D1"}, {"setor", "001"}, {"lote", "L9"}, {"parte", "001"}, {"qtde", 2},
                                        {"cor", "XX"}},
                             bj::object{{"codigo", "D2"}, {"setor", "001"}, {"lote", "L9"}, {"parte", "001"}, {"qtde", 1},
                                        {"inspetor", "OTHER"}}}},
      {"detalhes", bj::array{bj::object{{"nome", "LOTE FORNECEDOR"}, {"valor", "F-77"}},
                             bj::object{{"nome", "UMIDADE"}, {"valor", "12%"}}}},
      {"checklist", bj::array{bj::object{{"ordem", "1"}, {"tipo", "COSTURA"}, {"descricao", "COSTURA FIRME"},
                                         {"status", "OK"}, {"data", "10/06/2024"}}}},
      {"medidas", bj::array{bj::object{{"parte", "001"}, {"ordem", 1}, {"tam", "M"}, {"peca", 1}, {"medida", 70.5}}}}};
}

std::string Body(const bj::object& inspection) { return bj::serialize(bj::array{inspection}); }

TEST_F(InspecaoRoutes, AnUploadWritesDefectsDetailsChecklistAndMeasuresUnderOneNumber) {
  auto r = post("/Inspecao", Body(Inspection()));
  ASSERT_EQ(r.status, 200) << r.body;
  const std::string lancamento(Json(r).as_array()[0].as_object().at("lancamento").as_string());
  EXPECT_EQ(r.body, R"([{"resultado":"Inspe\u00E7\u00E3o cadastrada com sucesso","lancamento":")" + lancamento + R"("}])");
  EXPECT_EQ(lancamento.size(), 6u);

  // The header's values override the defects' own; the product comes from the order.
  EXPECT_EQ(Rows("SELECT LANCAMENTO, NUMERO, CODIGO, ARTIGO, INSPETOR, REVISOR, COR, TAM, SETOR, LOTE FROM DEF_MOV_001 "
                 "WHERE NUMERO = '000101' ORDER BY CODIGO"),
            lancamento + "|000101|D1|000001|I1|R1|AZ|M|001|L9\n" + lancamento + "|000101|D2|000001|I1|R1|AZ|M|001|L9\n");
  EXPECT_EQ(Rows("SELECT NUMERO, CODIGO, SETOR, PARTE, MOV, TIPO, CAMPO, DESCRICAO, DESCRICAO2, DESCRICAO3 FROM OF2_001 "
                 "WHERE TIPO = 'M' ORDER BY MOV"),
            "000101|MT0001|001|001|1|M|LOTE FORNECEDOR|F-77|L9|" + lancamento + "\n000101|MT0001|001|001|2|M|UMIDADE|12%|L9|" +
                lancamento + "\n");
  EXPECT_EQ(Rows("SELECT NUMERO, CODIGO, SETOR, PARTE, MOV, CAMPO, DESCRICAO, DESCRICAO2, DESCRICAO3 FROM OF2_001 "
                 "WHERE TIPO = 'I'"),
            lancamento + "|1|0|0|0|COSTURA|COSTURA FIRME|000101|OK\n");
  EXPECT_EQ(Rows("SELECT LANCAMENTO, NUMERO, CODIGO, PARTE, TAM, MEDIDA FROM DEF_MEDIDAS_001 WHERE NUMERO = '000101'"),
            lancamento + "|000101|000001|001|M|70,5\n");

  // Only the new detail name joins the standard fields, once, after the highest ORDEM.
  const std::string standard = "SELECT CAMPO, DESCRICAO, ORDEM FROM OFPADRAO_001 WHERE CAMPO = 'UMIDADE'";
  EXPECT_EQ(Rows(standard), "UMIDADE||2\n");
  auto again = post("/Inspecao", Body(Inspection()));
  ASSERT_EQ(again.status, 200) << again.body;
  EXPECT_NE(Json(again).as_array()[0].as_object().at("lancamento").as_string(), lancamento);
  EXPECT_EQ(Rows(standard), "UMIDADE||2\n");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM OFPADRAO_001"), "5");
}

TEST_F(InspecaoRoutes, RefusedUploadsWriteNothing) {
  auto without = [](const char* key) {
    bj::object o = Inspection();
    o.erase(key);
    if (auto* defects = o.if_contains("defeitos"))
      for (auto& d : defects->as_array()) d.as_object().erase(key);
    return Body(o);
  };
  auto with = [](const char* key, bj::value v) {
    bj::object o = Inspection();
    o[key] = std::move(v);
    return Body(o);
  };
  struct Case {
    std::string body, message;
  } cases[] = {
      {without("defeitos"), "Inspeção não pode ser gravada sem defeitos."},
      {with("defeitos", bj::array{}), "Inspeção não pode ser gravada sem defeitos."},
      {with("defeitos", "x"), "Inspeção não pode ser gravada sem defeitos."},
      {without("codigo"), "codigo inválido."},
      {without("inspetor"), "inspetor inválido."},
      {without("revisor"), "revisor inválido."},
      {without("cor"), "cor inválida."},
      {without("tam"), "tam inválido."},
      {without("dt_lan"), "dt_lan inválida."},
      {with("dt_lan", "31/02/2024"), "Campo em formato inválido: dt_lan"},
      {with("detalhes", "x"), "detalhes inválidos."},
      {with("checklist", bj::array{bj::object{{"data", "never"}}}), "Campo em formato inválido: data"},
      {with("medidas", bj::array{1}), "medidas inválidas."},
      {"{}", ""},
      {"[]", "Nenhum registro informado."},
  };
  const std::string before = Scalar("SELECT COUNT(*) FROM DEF_MOV_001") + Scalar("SELECT COUNT(*) FROM OF2_001") +
                             Scalar("SELECT COUNT(*) FROM DEF_MEDIDAS_001") + Scalar("SELECT COUNT(*) FROM OFPADRAO_001");
  for (const auto& c : cases) {
    auto r = post("/Inspecao", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    if (!c.message.empty()) {
      EXPECT_EQ(ErrorOf(r), "Não foi possível processar inspeção: " + c.message) << c.body;
    }
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM DEF_MOV_001") + Scalar("SELECT COUNT(*) FROM OF2_001") +
                Scalar("SELECT COUNT(*) FROM DEF_MEDIDAS_001") + Scalar("SELECT COUNT(*) FROM OFPADRAO_001"),
            before);
}

TEST_F(InspecaoRoutes, PhotographsAreStoredPerOrderAndInspection) {
  auto r = post("/Inspecao/Imagem/123", Photos({{"numeroLancamento", "45"}}, {"ONE", "TWO"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"executou":"true"}])");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_1.jpg"), "ONE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_45_2.jpg"), "TWO");

  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "123"}}, {"THREE", "FOUR"}));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_1.jpg"), "THREE");
  EXPECT_EQ(Read(PhotoFolder() / "123" / "123_2.jpg"), "FOUR");
}

TEST_F(InspecaoRoutes, RefusedPhotographsWriteNothing) {
  // The first image is good, the second is not Base64: neither is written.
  bj::object item{{"numeroLancamento", "9"}, {"imagens", bj::array{utils::EncodeBase64("OK"), "not base64!"}}};
  auto r = post("/Inspecao/Imagem/777", bj::serialize(bj::array{item}));
  EXPECT_EQ(r.status, 400);
  EXPECT_EQ(r.body, R"([{"method-error-400":"imagem inv\u00E1lida."}])");
  EXPECT_FALSE(fs::exists(PhotoFolder() / "777"));

  r = post("/GravaImagensInspecao", Photos({{"numeroOrdemFabricacao", "../../escape"}}, {"X"}));
  EXPECT_EQ(r.status, 400) << r.body;
  EXPECT_FALSE(fs::exists(server().folder() / "escape"));
  EXPECT_EQ(post("/GravaImagensInspecao", "not json").status, 400);
}

}  // namespace
}  // namespace navro::test
