#include "Controllers/OrdemCompra.h"

#include "Controllers/Handler.h"
#include "Services/OrdemCompra.h"

namespace navro::controllers::OrdemCompra {

using services::TServiceOrdemCompra;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar ordem de compra: ";
}

void Registry(http::Router& router) {
  Route<TServiceOrdemCompra>(router, {"GET /OrdemCompra", "GET /OrdemCompraLista"}, kBuscar, kList,
                             [](TServiceOrdemCompra& s, const Inputs& in) {
                               return s.GetLista({.empresa = in.empresa(),
                                                  .emissao = in.query("emissao"),
                                                  .cnpj = in.query("cnpj"),
                                                  .todasEmpresas = in.query("todas_empresas"),
                                                  .usuario = in.query("usuario"),
                                                  .liberado = in.query("liberado")});
                             });
  Route<TServiceOrdemCompra>(router, {"GET /OrdemCompra/:numero", "GET /BuscarOrdemCompra"}, kBuscar, kSingle,
                             [](TServiceOrdemCompra& s, const Inputs& in) {
                               return s.Get(in.pathThenQuery("numero"), in.empresa());
                             });
  Route<TServiceOrdemCompra>(router, {"PATCH /OrdemCompra/Status/:numero", "POST /StatusOrdemCompra"},
                             "Não foi possível atualizar status ordem de compra: ", kSingle,
                             [](TServiceOrdemCompra& s, const Inputs& in) {
                               return s.PatchStatus(in.pathThenQuery("numero"), in.query("usuario"), in.empresa(),
                                                    in.body(), in.header("token"));
                             });
  Route<TServiceOrdemCompra>(router, {"PATCH /OrdemCompra/:numero"}, "Não foi possível alterar ordem de compra: ",
                             kSingle, [](TServiceOrdemCompra& s, const Inputs& in) {
                               return s.Patch(in.path("numero"), in.empresa(), in.body());
                             });
}

}  // namespace navro::controllers::OrdemCompra
