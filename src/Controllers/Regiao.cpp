#include "Controllers/Regiao.h"

#include "Controllers/Handler.h"
#include "Services/Regiao.h"

namespace navro::controllers::Regiao {

using services::TServiceRegiao;

void Registry(http::Router& router) {
  Route<TServiceRegiao>(router, {"GET /Regiao", "GET /Regiao/:regiao", "GET /RegiaoLista"},
                        "Não foi possível buscar Região: ", kList, [](TServiceRegiao& s, const Inputs& in) {
                          return s.Get(in.pathThenQuery("regiao"), in.query("liberado"), in.query("descricao"),
                                       in.empresa());
                        });
}

}  // namespace navro::controllers::Regiao
