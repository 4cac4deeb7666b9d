#include "Controllers/Estampa.h"

#include "Controllers/Handler.h"
#include "Services/Estampa.h"

namespace navro::controllers::Estampa {

using services::TServiceEstampa;

void Registry(http::Router& router) {
  // The code comes from the path only.
  Route<TServiceEstampa>(router, {"GET /Estampa", "GET /Estampa/:codigo", "GET /EstampaLista"},
                         "Não foi possível buscar estampa: ", kList, [](TServiceEstampa& s, const Inputs& in) {
                           return s.Get(in.query("data"), in.path("codigo"), in.empresa());
                         });
  Route<TServiceEstampa>(router, {"POST /Estampa"}, "Não foi possível processar estampa: ", kSingle,
                         [](TServiceEstampa& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  // The picture's print is the body's "codigo"; the path's is not read.
  Route<TServiceEstampa>(router, {"POST /Estampa/Imagem/:codigo", "POST /EstampaImagem"},
                         "Não foi possível processar imagem estampa: ", kSingle,
                         [](TServiceEstampa& s, const Inputs& in) { return s.PostEstampaImagem(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Estampa
