#include "Controllers/Contato.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/Contato.h"
#include "Services/ServiceHelpers.h"

namespace navro::controllers::Contato {

using services::TServiceContato;

void Registry(http::Router& router) {
  Route<TServiceContato>(router, {"GET /Contato", "GET /Contato/:codcli", "GET /BuscarContato"},
                         "Não foi possível buscar contato: ", kSingle, [](TServiceContato& s, const Inputs& in) {
                           const std::string& codcli = in.pathThenQuery("codcli");
                           const std::string& telefone = in.query("telefone");
                           if (services::Blank(codcli) && services::Blank(telefone))
                             throw std::runtime_error("Parâmetro de consulta inválido: telefone.");
                           return s.Get(codcli, telefone, in.empresa());
                         });
}

}  // namespace navro::controllers::Contato
