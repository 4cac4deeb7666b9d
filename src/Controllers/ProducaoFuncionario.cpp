#include "Controllers/ProducaoFuncionario.h"

#include "Controllers/Handler.h"
#include "Services/ProducaoFuncionario.h"

namespace navro::controllers::ProducaoFuncionario {

using services::TServiceProducaoFuncionario;

void Registry(http::Router& router) {
  Route<TServiceProducaoFuncionario>(router, {"POST /ProducaoFuncionario"},
                                     "Não foi possível processar produção funcionário: ", kSingle,
                                     [](TServiceProducaoFuncionario& s, const Inputs& in) {
                                       return s.Post(in.body(), in.empresa());
                                     });
}

}  // namespace navro::controllers::ProducaoFuncionario
