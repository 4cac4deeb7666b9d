#include "Controllers/Processo.h"

#include "Controllers/Handler.h"
#include "Services/Processo.h"

namespace navro::controllers::Processo {

using services::TServiceProcesso;

void Registry(http::Router& router) {
  Route<TServiceProcesso>(router, {"POST /Processo"}, "Não foi possível processar processo: ", kSingle,
                          [](TServiceProcesso& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  Route<TServiceProcesso>(router, {"DELETE /Processo", "DELETE /Processo/:produto"},
                          "Não foi possível excluir processo: ", kSingle, [](TServiceProcesso& s, const Inputs& in) {
                            return s.Delete(in.pathThenQuery("produto"), in.query("ordem"), in.empresa());
                          });
}

}  // namespace navro::controllers::Processo
