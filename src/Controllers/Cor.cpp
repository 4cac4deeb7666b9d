#include "Controllers/Cor.h"

#include "Controllers/Handler.h"
#include "Services/Cor.h"

namespace navro::controllers::Cor {

using services::TServiceCor;

void Registry(http::Router& router) {
  Route<TServiceCor>(router, {"GET /Cor", "GET /Cor/:cor", "GET /CorLista"}, "Não foi possível buscar cor: ", kList,
                     [](TServiceCor& s, const Inputs& in) { return s.Get(in.pathThenQuery("cor"), in.empresa()); });
  Route<TServiceCor>(router, {"POST /Cor"}, "Não foi possível processar cor: ", kSingle,
                     [](TServiceCor& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Cor
