#include "Controllers/Local.h"

#include "Controllers/Handler.h"
#include "Services/Local.h"

namespace navro::controllers::Local {

using services::TServiceLocal;

void Registry(http::Router& router) {
  Route<TServiceLocal>(router, {"GET /Local", "GET /LocalLista"}, "Não foi possível buscar Local: ", kList,
                       [](TServiceLocal& s, const Inputs& in) {
                         return s.GetLista(in.query("tipo"), in.query("liberado"), in.empresa());
                       });
  Route<TServiceLocal>(
      router, {"GET /Local/:codigo", "GET /BuscarLocal"}, "Não foi possível buscar Local: ", kSingle,
      [](TServiceLocal& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
  Route<TServiceLocal>(router, {"GET /Local/Documento/:numero"}, "Não foi possível buscar os itens: ", kSingle,
                       [](TServiceLocal& s, const Inputs& in) {
                         return s.GetDocumentoLocal(in.path("numero"), in.empresa(), in.query("tipo"));
                       });
  Route<TServiceLocal>(router, {"POST /Local/Movimentar/:codigo", "POST /MovimentarLocal"},
                       "Não foi possível movimentar Local: ", kSingle, [](TServiceLocal& s, const Inputs& in) {
                         return s.PostMovimentar(in.pathThenQuery("codigo"), in.query("tipo"), in.query("operacao"),
                                                 in.empresa(), in.body());
                       });
  Route<TServiceLocal>(
      router, {"POST /Local/Liberar/:nf", "POST /LiberarLocalNF"}, "Não foi possível movimentar Local: ", kSingle,
      [](TServiceLocal& s, const Inputs& in) { return s.PostLiberar(in.empresa(), in.body(), in.path("nf")); });
}

}  // namespace navro::controllers::Local
