#include "Controllers/NotaEntrega.h"

#include "Controllers/Handler.h"
#include "Services/NotaEntrega.h"

namespace navro::controllers::NotaEntrega {

using services::TServiceNotaEntrega;

void Registry(http::Router& router) {
  Route<TServiceNotaEntrega>(router, {"POST /NotaEntrega"}, "Não foi possível processar nota entrega: ", kSingle,
                             [](TServiceNotaEntrega& s, const Inputs& in) { return s.Post(in.body()); });
}

}  // namespace navro::controllers::NotaEntrega
