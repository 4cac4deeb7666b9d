#include "Controllers/Expedicao.h"

#include "Controllers/Handler.h"
#include "Services/Expedicao.h"

namespace navro::controllers::Expedicao {

using services::TServiceExpedicao;

void Registry(http::Router& router) {
  Route<TServiceExpedicao>(router, {"POST /Expedicao"}, "Não foi possível processar expedição: ", kSingle,
                           [](TServiceExpedicao& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  Route<TServiceExpedicao>(router, {"GET /Expedicao", "GET /BuscarExpedicao"}, "Não foi possível buscar expedição: ",
                           kList, [](TServiceExpedicao& s, const Inputs& in) {
                             return s.Get(in.query("numero"), in.empresa(), in.query("data"), in.query("liberado"),
                                          in.query("caixa"), in.query("itens"));
                           });
}

}  // namespace navro::controllers::Expedicao
