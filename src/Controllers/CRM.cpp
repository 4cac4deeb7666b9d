#include "Controllers/CRM.h"

#include "Controllers/Handler.h"
#include "Services/CRM.h"

namespace navro::controllers::CRM {

using services::TServicesCRM;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar CRM: ";
constexpr const char* kProcessar = "Não foi possível processar CRM: ";
}  // namespace

void Registry(http::Router& router) {
  Route<TServicesCRM>(router, {"GET /CRM/:numero"}, kBuscar, kList, [](TServicesCRM& s, const Inputs& in) {
    return s.Get(in.path("numero"), in.empresa());
  });
  Route<TServicesCRM>(router, {"GET /CRM"}, kBuscar, kList, [](TServicesCRM& s, const Inputs& in) {
    return s.GetLista({.dataIni = in.query("data_ini"),
                       .dataFim = in.query("data_fim"),
                       .contato = in.query("contato"),
                       .docto = in.query("docto"),
                       .assunto = in.query("assunto"),
                       .codcli = in.query("codcli"),
                       .usuario = in.query("usuario"),
                       .usuarioDest = in.query("usuario_dest"),
                       .tipo = in.query("tipo"),
                       .tpContato = in.query("tp_contato"),
                       .motivo = in.query("motivo"),
                       .codrep = in.query("codrep"),
                       .empresa = in.empresa()});
  });
  Route<TServicesCRM>(router, {"POST /CRM"}, kProcessar, kSingle,
                      [](TServicesCRM& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
  Route<TServicesCRM>(router, {"PATCH /CRM/:numero"}, kProcessar, kSingle, [](TServicesCRM& s, const Inputs& in) {
    return s.Patch(in.body(), in.empresa(), in.path("numero"));
  });
  Route<TServicesCRM>(router, {"DELETE /CRM/:numero"}, kProcessar, kSingle, [](TServicesCRM& s, const Inputs& in) {
    return s.Delete(in.empresa(), in.path("numero"), in.query("usuario"));
  });
}

}  // namespace navro::controllers::CRM
