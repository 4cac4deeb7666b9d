#include "Controllers/Colecao.h"

#include "Controllers/Handler.h"
#include "Services/Colecao.h"

namespace navro::controllers::Colecao {

using services::TServiceColecao;

void Registry(http::Router& router) {
  Route<TServiceColecao>(router, {"GET /Colecao", "GET /ColecaoLista"}, "Não foi possível buscar Coleção: ", kList,
                         [](TServiceColecao& s, const Inputs& in) {
                           return s.GetList(in.query("ativo"), in.query("descricao"), in.empresa());
                         });
  Route<TServiceColecao>(router, {"GET /Colecao/:codigo"}, "Não foi possível buscar Coleção: ", kSingle,
                         [](TServiceColecao& s, const Inputs& in) { return s.Get(in.path("codigo"), in.empresa()); });
  Route<TServiceColecao>(router, {"POST /Colecao"}, "Não foi possível processar coleção: ", kSingle,
                         [](TServiceColecao& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Colecao
