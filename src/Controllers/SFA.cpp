#include "Controllers/SFA.h"

#include "Controllers/Handler.h"
#include "Services/SFA.h"
#include "Utils/Text.h"

namespace navro::controllers::SFA {

using services::TServiceSFA;

namespace {

// The sales-force routes answer the bare message.
constexpr RouteOptions kBare400{false, false, 400};
constexpr RouteOptions kBare500{false, false, 500};
constexpr RouteOptions kPaged400{true, false, 400};

bool IsTrue(const std::string& text) { return utils::UpperCase(text) == "TRUE"; }

}  // namespace

void Registry(http::Router& router) {
  Route<TServiceSFA>(router, {"GET /UpdateNomeRepresentante"}, "", kPaged400,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetUpdateNomeRepresentante(in.query("codrep")); });
  RouteJsonText<TServiceSFA>(router, {"GET /CarregaDados"}, "", kBare400, [](TServiceSFA& s, const Inputs& in) {
    return s.GetCarregaDados(in.query("codrep"), in.query("config"), IsTrue(in.query("recarga_cliente")),
                             IsTrue(in.query("somente_cliente")));
  });
  Route<TServiceSFA>(router, {"GET /UpdateDataServidor"}, "", kBare400,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetUpdateDataServidor(in.query("tipo")); });
  Route<TServiceSFA>(router, {"GET /montaTela"}, "", kBare400,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetMontaTela(in.query("usuario")); });
  Route<TServiceSFA>(router, {"POST /UpdateCarregaDados"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.PostUpdateCarregaDados(in.query("codigo"), in.query("codrep"), in.request().query.items(), in.body());
  });
  Route<TServiceSFA>(router, {"GET /UpdateValidaUsuario"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetUpdateValidaUsuario(in.query("usuario"), in.query("password"));
  });
  Route<TServiceSFA>(router, {"GET /UpdateLogin"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetUpdateLogin(in.query("usuario"), in.query("senha"), in.query("codrep"));
  });
  Route<TServiceSFA>(router, {"POST /UpdateRetornaCodCliRep"}, "", kBare500,
                     [](TServiceSFA& s, const Inputs& in) { return s.PostUpdateRetornaCodCliRep(in.body()); });
  Route<TServiceSFA>(router, {"GET /UpdateAtualizaConfigRepres"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetUpdateAtualizaConfigRepres(in.query("codrep"), in.query("config"));
  });
  Route<TServiceSFA>(router, {"GET /PostVersaoRepresen"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetPostVersaoRepresen(in.query("codrep"), in.query("versao"));
  });
  Route<TServiceSFA>(router, {"GET /DadosEmpresa"}, "", kBare500,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetDadosEmpresa(in.query("config")); });
  Route<TServiceSFA>(router, {"GET /AtualizaEmailFone"}, "", kBare500,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetAtualizaEmailFone(in.query("codrep")); });
  Route<TServiceSFA>(router, {"GET /GetCfgDisponivel"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetCfgDisponivel(in.query("codrep"), in.query("config"));
  });
  Route<TServiceSFA>(router, {"GET /ProdutoEstoqueSFA"}, "Erro ao processar a busca de estoques: ", kSingle,
                     [](TServiceSFA& s, const Inputs& in) { return s.GetProdutoEstoqueSFA(in.query("config")); });
  Route<TServiceSFA>(router, {"POST /DataHoraCargaSFA"}, "", kBare400,
                     [](TServiceSFA& s, const Inputs& in) { return s.PostDataHoraCargaSFA(in.body()); });
  Route<TServiceSFA>(router, {"GET /ExistePedido"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.GetExistePedido(in.query("codrep"), in.query("pedido"));
  });
  Route<TServiceSFA>(router, {"POST /UpdateEnviaInformacoes"}, "", kBare500, [](TServiceSFA& s, const Inputs& in) {
    return s.PostUpdateEnviaInformacoes(in.query("codrep"), in.query("lote"), in.body());
  });
  Route<TServiceSFA>(router, {"POST /ValidarEntidadeSFA"}, "", kBare400, [](TServiceSFA& s, const Inputs& in) {
    return s.PostValidarEntidadeSFA(in.query("codrep"), in.body());
  });
  Route<TServiceSFA>(router, {"POST /ValidarPedidoSFA"}, "", kBare400, [](TServiceSFA& s, const Inputs& in) {
    return s.PostValidarPedidoSFA(in.query("codrep"), in.body());
  });
}

}  // namespace navro::controllers::SFA
