// Price tables through their routes, on the real server and database.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class PrecoRoutes : public ServerWithDatabase {
 protected:
  // Rows are keyed "<table>/<product>" to check both at once.
  static Strings Keys(const HttpResponse& r) {
    Strings keys;
    auto v = Json(r);
    if (v.is_array())
      for (const auto& row : v.as_array())
        keys.push_back(std::string(row.at("codigo").as_string()) + "/" + std::string(row.at("produto").as_string()));
    std::sort(keys.begin(), keys.end());
    return keys;
  }
};

TEST_F(PrecoRoutes, ListsByTableListProductAndDescription) {
  struct Case {
    const char* target;
    Strings keys;
  } cases[] = {
      {"/Preco?codigo=01;02", {"01/000001", "01/000002", "02/000001", "02/000003"}},
      {"/Preco?codigo=01%2002", {"01/000001", "01/000002", "02/000001", "02/000003"}},
      {"/Preco?codigo=%2001;;", {"01/000001", "01/000002"}},
      {"/Preco/000001", {"01/000001", "02/000001", "03/000001"}},
      {"/BuscarPreco?produto=000001&codigo=02;03", {"02/000001", "03/000001"}},
      {"/Preco?codigo=01;02;03&desc_produto=camiseta", {"01/000001", "02/000001", "03/000001"}},
      {"/Preco?codigo=01;02&desc_produto=JEANS", {"01/000002"}},  // stored as "Calca Jeans Slim"
      {"/Preco?codigo=01&desc_produto=eans%20s", {"01/000002"}},
      {"/Preco/000001?empresa=002&codigo=01", {"01/000001"}},
  };
  for (const auto& c : cases) {
    auto r = get(c.target);
    EXPECT_EQ(r.status, 200) << c.target << " " << r.body;
    EXPECT_EQ(Keys(r), c.keys) << c.target;
  }
  EXPECT_EQ(get("/Preco/000003").body,
            R"([{"codigo":"02","descricao":"TABELA ATACADO","produto":"000003","desc_produto":"BERMUDA SARJA",)"
            R"("preco_00":89.9}])");
  EXPECT_EQ(Json(get("/Preco?codigo=01;02&pagina=2&offset=3")).as_array().size(), 1u);
}

TEST_F(PrecoRoutes, RefusesLookUpsWithoutProductOrTableAndAnswersMissingRows) {
  const std::string prefix = "Não foi possível buscar preço: ";
  ExpectListCases(
      {
          {"/Preco", "", {}, prefix + "Parâmetro de consulta inválido."},
          {"/BuscarPreco?desc_produto=camiseta", "", {}, prefix + "Parâmetro de consulta inválido."},
          {"/Preco?codigo=%20", "", {}, prefix + "Parâmetro de consulta inválido."},
          {"/Preco/999999", "", {}, prefix + "Nenhum registro encontrado."},
          {"/Preco?codigo=09", "", {}, prefix + "Nenhum registro encontrado."},
          {"/Preco?codigo=01&desc_produto=bermuda", "", {}, prefix + "Nenhum registro encontrado."},
          {"/Preco?codigo=01')%20OR%20('1'='1", "", {}, prefix + "Nenhum registro encontrado."},
      },
      [](const std::string& target) { return get(target); });
}

}  // namespace
}  // namespace navro::test
