// Contacts grouped by customer, on the real server and database.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class ContatoRoutes : public ServerWithDatabase {};

TEST_F(ContatoRoutes, ByCustomerOrTelephoneDigits) {
  ExpectListCases(
      {
          {"/Contato/000001", "codcli", {"000001"}, ""},
          {"/BuscarContato?codcli=000002", "codcli", {"000002"}, ""},
          {"/Contato?codcli=000002&empresa=002", "codcli", {"000002"}, ""},
          // Punctuation and blanks count on neither side.
          {"/Contato?telefone=(47)%203322-1101", "codcli", {"000001"}, ""},
          {"/Contato?telefone=5547999991234", "codcli", {"000001"}, ""},
          {"/Contato?telefone=11988887777&codcli=000002", "codcli", {"000002"}, ""},
          {"/Contato?telefone=11988887777&codcli=000001", "", {}, "Não foi possível buscar contato: Nenhum registro encontrado."},
          {"/Contato?telefone=4733", "", {}, "Não foi possível buscar contato: Nenhum registro encontrado."},
          {"/Contato?telefone=abc", "", {}, "Não foi possível buscar contato: Nenhum registro encontrado."},
          {"/Contato/000003", "", {}, "Não foi possível buscar contato: Nenhum registro encontrado."},
          {"/Contato/1'%20OR%20'1'='1", "", {}, "Não foi possível buscar contato: Nenhum registro encontrado."},
          {"/Contato", "", {}, "Não foi possível buscar contato: Parâmetro de consulta inválido: telefone."},
          {"/BuscarContato?telefone=%20", "", {}, "Não foi possível buscar contato: Parâmetro de consulta inválido: telefone."},
          {"/Contato/000001?empresa=0%3B1", "", {}, "Não foi possível buscar contato: Código de empresa inválido: 0;1"},
      },
      get);
}

TEST_F(ContatoRoutes, OneObjectPerCustomerWithItsContactsInOrder) {
  auto one = get("/Contato/000002");
  ASSERT_EQ(one.status, 200) << one.body;
  EXPECT_EQ(boost::json::serialize(Json(one)),
            R"([{"codcli":"000002","nome":"MARIA DAS GRAÇAS BOUTIQUE","cnpj":"123.456.789-01","grupo":"002",)"
            R"("contatos":[{"nome":"MARIA DAS GRAÇAS","tipo":"1","email":"maria@example.com","fone":"(11) 98888-7777",)"
            R"("dt_nasc":"30/09/1970","obs":"","ordem":1}]}])");

  auto v = Json(get("/Contato/000001")).as_array();
  ASSERT_EQ(v.size(), 1u);
  const auto& contatos = v[0].at("contatos").as_array();
  ASSERT_EQ(contatos.size(), 2u);
  EXPECT_EQ(contatos[0].at("nome").as_string(), "ANA PAULA");
  EXPECT_EQ(contatos[0].at("ordem").as_int64(), 1);
  EXPECT_EQ(contatos[1].at("nome").as_string(), "CARLOS SOUZA");
  EXPECT_EQ(contatos[1].at("ordem").as_int64(), 2);
}

}  // namespace
}  // namespace navro::test
