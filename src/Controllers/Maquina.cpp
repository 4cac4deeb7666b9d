#include "Controllers/Maquina.h"

#include "Controllers/Handler.h"
#include "Services/Maquina.h"

namespace navro::controllers::Maquina {

using services::TServiceMaquina;

void Registry(http::Router& router) {
  Route<TServiceMaquina>(router, {"GET /Maquina", "GET /Maquina/:maquina", "GET /MaquinaLista"},
                         "Não foi possível buscar Máquina: ", kList,
                         [](TServiceMaquina& s, const Inputs& in) { return s.Get(in.path("maquina"), in.empresa()); });
}

}  // namespace navro::controllers::Maquina
