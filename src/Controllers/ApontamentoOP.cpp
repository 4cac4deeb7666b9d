#include "Controllers/ApontamentoOP.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/ApontamentoOP.h"
#include "Services/ServiceHelpers.h"

namespace navro::controllers::ApontamentoOP {

using services::TServiceApontamentoOP;

void Registry(http::Router& router) {
  Route<TServiceApontamentoOP>(router, {"GET /ApontamentoOP/:numero", "GET /BuscarApontamentoOP"},
                               "Não foi possível buscar apontamento: ", kList,
                               [](TServiceApontamentoOP& s, const Inputs& in) {
                                 const std::string& numero = in.pathThenQuery("numero");
                                 if (services::Blank(numero))
                                   throw std::runtime_error("Parâmetro de consulta inválido: numero.");
                                 return s.Get(numero, in.empresa());
                               });
  Route<TServiceApontamentoOP>(router, {"POST /ApontamentoOP"}, "Não foi possível processar apontamento: ", kSingle,
                               [](TServiceApontamentoOP& s, const Inputs& in) {
                                 return s.Post(in.body(), in.empresa());
                               });
}

}  // namespace navro::controllers::ApontamentoOP
