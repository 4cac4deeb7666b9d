// The carriers' tracking entries and the standard messages on the real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class RastreioFaturaRoutes : public ServerWithDatabase {};

TEST_F(RastreioFaturaRoutes, EntriesFromADateOfOneInvoiceOrAll) {
  const std::string error = "Não foi possível buscar rastreio fatura: ";
  ExpectListCases(
      {
          {"/RastreioFatura?data=01/04/2024", "observacao", {"COLETADO", "OBJETO ENTREGUE", "OBJETO POSTADO"}},
          {"/RastreioFatura?data=22/04/2024", "observacao", {"COLETADO", "OBJETO ENTREGUE"}},
          {"/RastreioFatura?data=1/4/2024&nota=NF0001", "observacao", {"OBJETO ENTREGUE", "OBJETO POSTADO"}},
          {"/RastreioFatura?data=01/01/2024&nota=NF0003&empresa=002", "documento", {"CT-9001"}},
          {"/RastreioFatura?data=01/01/2030", "", {}, error + "Nenhum registro encontrado."},
          {"/RastreioFatura?data=01/01/2024&nota=NF9999", "", {}, error + "Nenhum registro encontrado."},
          {"/RastreioFatura", "", {}, error + "data inválida."},
          {"/RastreioFatura?data=%20&nota=NF0001", "", {}, error + "data inválida."},
          {"/RastreioFatura?data=31/02/2024", "", {}, error + "data inválida."},
          {"/RastreioFatura?data=2024-04-01", "", {}, error + "data inválida."},
      },
      get);
  EXPECT_EQ(get("/RastreioFatura?data=01/06/2024").body,
            R"([{"codtran":"000001","documento":"CT-9001","nota":"NF0003","data":"11\/06\/2024","hora":"08:15:00",)"
            R"("lista":"","servico":"RODOVIARIO","observacao":"COLETADO"}])");
}

class MensagemRoutes : public ServerWithDatabase {};

TEST_F(MensagemRoutes, ByCodeAndByAnyPartOfTheDescriptionInAnyCase) {
  const std::string error = "Não foi possível buscar mensagem: ";
  ExpectListCases(
      {
          {"/Mensagem", "codmen", {"001", "002", "003"}},
          {"/Mensagem?codmen=002", "codmen", {"002"}},
          {"/Mensagem?descricao=conferida", "codmen", {"003"}},
          {"/Mensagem?descricao=CONFERIDA%20NA", "codmen", {"003"}},
          {"/Mensagem?descricao=ca", "codmen", {"002", "003"}},
          {"/Mensagem?descricao=cliente&codmen=002&empresa=002", "codmen", {"002"}},
          {"/Mensagem?codmen=999", "", {}, error + "Nenhum registro encontrado."},
          {"/Mensagem?descricao=%25%27", "", {}, error + "Nenhum registro encontrado."},
      },
      get);
  EXPECT_EQ(get("/Mensagem?codmen=003").body,
            R"([{"codmen":"003","descricao":"Mercadoria conferida na entrega","padrao":"S"}])");
}

}  // namespace
}  // namespace navro::test
