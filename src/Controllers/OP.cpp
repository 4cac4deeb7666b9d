#include "Controllers/OP.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/OP.h"

namespace navro::controllers::OP {

using services::TServiceOP;

namespace {
const std::string& Required(const std::string& value, const char* name) {
  if (value.find_first_not_of(' ') == std::string::npos)
    throw std::runtime_error(std::string("Parâmetro de consulta inválido: ") + name + ".");
  return value;
}
}  // namespace

void Registry(http::Router& router) {
  Route<TServiceOP>(router, {"GET /OP", "GET /OP/:numero", "GET /OPLista"}, "Não foi possível buscar OP: ", kList,
                    [](TServiceOP& s, const Inputs& in) {
                      return s.Get(in.query("emissao"), in.pathThenQuery("numero"), in.query("tipo"),
                                   in.query("impof"), in.empresa());
                    });
  Route<TServiceOP>(router, {"GET /OP/Consumos/:numero", "GET /BuscarConsumos"},
                    "Não foi possível buscar consumos da OP: ", kSingle, [](TServiceOP& s, const Inputs& in) {
                      const std::string& numero = Required(in.pathThenQuery("numero"), "numero");
                      const std::string& setor = Required(in.query("setor"), "setor");
                      return s.GetConsumos(numero, setor, in.query("lote"), in.query("insumo"), in.query("cor_i"),
                                           in.empresa());
                    });
  Route<TServiceOP>(router, {"GET /OP/Movimento/:numero", "GET /BuscarMovimentacaoOP"},
                    "Não foi possível buscar movimentação de OP: ", kSingle, [](TServiceOP& s, const Inputs& in) {
                      const std::string& numero = Required(in.pathThenQuery("numero"), "numero");
                      const std::string& parte = Required(in.query("parte"), "parte");
                      const std::string& setor = Required(in.query("setor"), "setor");
                      return s.GetMovimentacao(numero, parte, setor, in.query("codcli"), in.empresa());
                    });
  // The path's number is not used: the body names the order.
  Route<TServiceOP>(router, {"POST /OP/Movimento/:numero", "POST /MovimentarOP"}, "Não foi possível movimentar OP: ",
                    kSingle, [](TServiceOP& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::OP
