#include "Controllers/Mensagem.h"

#include "Controllers/Handler.h"
#include "Services/Mensagem.h"

namespace navro::controllers::Mensagem {

using services::TServiceMensagem;

void Registry(http::Router& router) {
  Route<TServiceMensagem>(router, {"GET /Mensagem"}, "Não foi possível buscar mensagem: ", kList,
                          [](TServiceMensagem& s, const Inputs& in) {
                            return s.Get(in.empresa(), in.query("codmen"), in.query("descricao"));
                          });
}

}  // namespace navro::controllers::Mensagem
