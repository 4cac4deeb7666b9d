#include "Controllers/Cotacao.h"

#include "Controllers/Handler.h"
#include "Services/Cotacao.h"

namespace navro::controllers::Cotacao {

using services::TServiceCotacao;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar cotação: ";
}

void Registry(http::Router& router) {
  Route<TServiceCotacao>(router, {"GET /Cotacao"}, kBuscar, kList, [](TServiceCotacao& s, const Inputs& in) {
    return s.GetLista({.empresa = in.empresa(),
                       .emissao = in.query("emissao"),
                       .cnpj = in.query("cnpj"),
                       .todasEmpresas = in.query("todas_empresas"),
                       .usuario = in.query("usuario"),
                       .liberado = ""});
  });
  Route<TServiceCotacao>(router, {"GET /Cotacao/:numero", "GET /Cotacao/:numero/:seq"}, kBuscar, kList,
                         [](TServiceCotacao& s, const Inputs& in) {
                           return s.Get(in.path("numero"), in.path("seq"), in.empresa());
                         });
  Route<TServiceCotacao>(router, {"PATCH /Cotacao/:numero", "PATCH /Cotacao/:numero/:seq"},
                         "Não foi possível alterar cotação: ", kSingle, [](TServiceCotacao& s, const Inputs& in) {
                           return s.Patch(in.path("numero"), in.path("seq"), in.empresa(), in.body());
                         });
}

}  // namespace navro::controllers::Cotacao
