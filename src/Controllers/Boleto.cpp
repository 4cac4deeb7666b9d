#include "Controllers/Boleto.h"

#include "Controllers/Handler.h"
#include "Services/Boleto.h"
#include "Utils/Text.h"

namespace navro::controllers::Boleto {

using services::TServiceBoleto;

void Registry(http::Router& router) {
  // The receivable is "numero", or "numero/parcela" when an instalment is given.
  Route<TServiceBoleto>(router, {"GET /Boleto/:numero", "GET /Boleto/:numero/:parcela"},
                        "Não foi possível buscar Boleto: ", kSingle, [](TServiceBoleto& s, const Inputs& in) {
                          std::string numero = in.path("numero");
                          const std::string& parcela = in.path("parcela");
                          if (!utils::Trim(parcela).empty()) numero += "/" + parcela;
                          return s.Get(numero, in.empresa());
                        });
}

}  // namespace navro::controllers::Boleto
