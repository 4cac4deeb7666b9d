#include "Controllers/Producao.h"

#include "Controllers/Handler.h"
#include "Services/Producao.h"

namespace navro::controllers::Producao {

using services::TServiceProducao;

void Registry(http::Router& router) {
  // Shop-floor terminals show the message as it is, without a route prefix.
  constexpr RouteOptions kMessageAlone{false, false, 400};
  Route<TServiceProducao>(router, {"POST /ProcessarBarraProducao"}, "", kMessageAlone,
                          [](TServiceProducao& s, const Inputs& in) {
                            return s.PostProcessarBarraProducao(in.empresa(), in.query("tipo"), in.body());
                          });
  Route<TServiceProducao>(router, {"GET /SituacaoApontamentoProducao"}, "", kMessageAlone,
                          [](TServiceProducao& s, const Inputs& in) {
                            return s.GetSituacaoApontamentoProducao(in.query("numero"), in.query("insumo"),
                                                                    in.query("posicao"), in.query("setor"),
                                                                    in.query("produto"), in.query("funcionario"),
                                                                    in.empresa());
                          });
  Route<TServiceProducao>(router, {"POST /ProcessarProducao"}, "", kMessageAlone,
                          [](TServiceProducao& s, const Inputs& in) {
                            return s.PostProcessarProducao(in.empresa(), in.query("tipo"), in.query("funcionario"),
                                                           in.query("numero"), in.query("produto"), in.query("insumo"),
                                                           in.query("posicao"), in.query("setor"),
                                                           in.query("operacao"), in.query("pacote"), in.body());
                          });
  Route<TServiceProducao>(router, {"POST /ProcessarRetrabalho"}, "", kMessageAlone,
                          [](TServiceProducao& s, const Inputs& in) {
                            return s.PostProcessarRetrabalho(in.query("numero"), in.query("insumo"),
                                                             in.query("posicao"), in.query("setor"),
                                                             in.query("produto"), in.query("funcionario"),
                                                             in.empresa(), in.body());
                          });
}

}  // namespace navro::controllers::Producao
