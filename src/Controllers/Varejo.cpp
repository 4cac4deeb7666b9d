#include "Controllers/Varejo.h"

#include "Controllers/Handler.h"
#include "Services/Varejo.h"

namespace navro::controllers::Varejo {

using services::TServiceVarejo;

namespace {
// The till's look-ups answer their errors with the bare message.
constexpr RouteOptions kBareList{true, false, 400};
constexpr RouteOptions kBareSingle{false, false, 400};
}  // namespace

void Registry(http::Router& router) {
  Route<TServiceVarejo>(router, {"GET /ProdutoVarejoLista"}, "", kBareList, [](TServiceVarejo& s, const Inputs& in) {
    return s.GetProdutoVarejoLista(in.query("venda"), in.query("tipo_venda"), in.query("regiao"), in.query("usuario"),
                                   in.empresa(), in.query("barra"), in.query("filtro"));
  });
  Route<TServiceVarejo>(router, {"GET /VendaVarejoLista"}, "", kBareList, [](TServiceVarejo& s, const Inputs& in) {
    return s.GetVendaVarejoLista(in.query("data"), in.query("data_fim"), in.query("status"), in.empresa(),
                                 in.query("codrep"), in.query("codrep2"));
  });
  Route<TServiceVarejo>(router, {"GET /BuscarVendaVarejo"}, "", kBareSingle, [](TServiceVarejo& s, const Inputs& in) {
    return s.GetBuscarVendaVarejo(in.query("venda"), in.empresa());
  });
  Route<TServiceVarejo>(router, {"POST /VendaVarejo"}, "Não foi possível processar venda: ", kSingle,
                        [](TServiceVarejo& s, const Inputs& in) {
                          return s.PostVendaVarejo(in.query("usuario"), in.empresa(), in.body());
                        });
}

}  // namespace navro::controllers::Varejo
