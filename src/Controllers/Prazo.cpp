#include "Controllers/Prazo.h"

#include "Controllers/Handler.h"
#include "Services/Prazo.h"

namespace navro::controllers::Prazo {

using services::TServicePrazo;

void Registry(http::Router& router) {
  Route<TServicePrazo>(router, {"GET /Prazo", "GET /Prazo/:prazo", "GET /PrazoLista"},
                       "Não foi possível buscar Prazo: ", kList,
                       [](TServicePrazo& s, const Inputs& in) { return s.Get(in.path("prazo"), in.empresa()); });
}

}  // namespace navro::controllers::Prazo
