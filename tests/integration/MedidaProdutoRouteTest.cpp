// The measurement tables of products through their three routes, on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

namespace bj = boost::json;

class MedidaProdutoRoutes : public ServerWithDatabase {
 protected:
  // The answer with each measure's sizes sorted by size: the read orders by
  // part and measure only. (Whole numbers travel as integers.)
  static bj::value SizesSorted(const HttpResponse& r) {
    bj::value v = Json(r);
    for (auto& produto : v.as_array())
      for (auto& parte : produto.at("partes").as_array())
        for (auto& medida : parte.at("medidas").as_array()) {
          auto& tamanhos = medida.at("tamanhos").as_array();
          std::sort(tamanhos.begin(), tamanhos.end(), [](const bj::value& a, const bj::value& b) {
            return a.at("tam").as_string() < b.at("tam").as_string();
          });
        }
    return v;
  }
};

TEST_F(MedidaProdutoRoutes, GroupsMeasuresByPartAndOrdemWithTheirSizes) {
  const bj::value parte001 = bj::parse(R"({"parte":"001","medidas":[
      {"abrev":"A","descricao":"LARGURA DO PEITO","ordem":1,"tolerancia":1,
       "tamanhos":[{"tam":"M","medida":50.5},{"tam":"P","medida":48}]},
      {"abrev":"B","descricao":"COMPRIMENTO","ordem":2,"tolerancia":1.5,
       "tamanhos":[{"tam":"M","medida":70},{"tam":"P","medida":68}]}]})");
  const bj::value parte002 = bj::parse(R"({"parte":"002","medidas":[
      {"abrev":"C","descricao":"COMPRIMENTO DA MANGA","ordem":1,"tolerancia":0.5,
       "tamanhos":[{"tam":"P","medida":20}]}]})");
  struct Case {
    const char* target;
    bj::array partes;
  } cases[] = {
      {"/MedidaProduto/000001", {parte001, parte002}},
      {"/BuscarMedidaProduto?codigo=000001&parte=001", {parte001}},
      {"/MedidaProduto?codigo=000001&parte=002", {parte002}},
      {"/MedidaProduto/000001?empresa=002", {parte001, parte002}},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    ASSERT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(SizesSorted(r), (bj::array{bj::object{{"codigo", "000001"}, {"partes", c.partes}}})) << c.target;
  }
}

TEST_F(MedidaProdutoRoutes, NoRowsAnswerNotFound) {
  for (const char* target : {"/MedidaProduto", "/MedidaProduto/000002", "/BuscarMedidaProduto?codigo=000001&parte=003",
                             "/MedidaProduto/000001%27%20OR%20%271%27=%271"}) {
    auto r = get(target);
    EXPECT_EQ(r.status, 400) << target;
    EXPECT_EQ(ErrorOf(r), "Não foi possível buscar medida produto: Nenhum registro encontrado.") << target;
  }
}

}  // namespace
}  // namespace navro::test
