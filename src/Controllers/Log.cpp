#include "Controllers/Log.h"

#include "Controllers/Handler.h"
#include "Services/Log.h"

namespace navro::controllers::Log {

using services::TServiceLog;

void Registry(http::Router& router) {
  Route<TServiceLog>(router, {"GET /Log", "GET /LogLista"}, "Não foi possível buscar Log: ", kList,
                     [](TServiceLog& s, const Inputs& in) {
                       return s.Get(in.query("data"), in.query("tela"), in.empresa(), in.query("chave"));
                     });
}

}  // namespace navro::controllers::Log
