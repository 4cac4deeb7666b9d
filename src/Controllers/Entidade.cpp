#include "Controllers/Entidade.h"

#include <stdexcept>

#include "Controllers/Handler.h"
#include "Services/Entidade.h"
#include "Services/ServiceHelpers.h"

namespace navro::controllers::Entidade {

using services::Blank;
using services::TServiceEntidade;

namespace {
constexpr const char* kBuscar = "Não foi possível buscar entidade: ";
}  // namespace

void Registry(http::Router& router) {
  Route<TServiceEntidade>(router, {"GET /Entidade", "GET /EntidadeLista"}, kBuscar, kList,
                          [](TServiceEntidade& s, const Inputs& in) {
                            if (Blank(in.query("data")))
                              throw std::runtime_error("Parâmetro de consulta inválido: data.");
                            return s.Get({.cnpj = in.query("cnpj"),
                                          .codcli = "",
                                          .data = in.query("data"),
                                          .ativo = in.query("ativo"),
                                          .tipoEntidade = in.query("tipo_entidade"),
                                          .empresa = in.empresa(),
                                          .codrep = in.query("codrep"),
                                          .cnpjRep = in.query("cnpj_rep"),
                                          .nome = in.query("nome"),
                                          .nomeCid = in.query("nome_cid"),
                                          .codEst = in.query("cod_est"),
                                          .endereco = in.query("endereco")});
                          });
  Route<TServiceEntidade>(
      router, {"GET /Entidade/:codcli", "GET /BuscarEntidade"}, kBuscar, kSingle,
      [](TServiceEntidade& s, const Inputs& in) {
        const std::string& codcli = in.pathThenQuery("codcli");
        if (Blank(in.query("cnpj")) && Blank(codcli))
          throw std::runtime_error("Parâmetro de consulta inválido: obrigatório informar cnpj ou codcli.");
        // The look-up takes no other filter.
        services::EntidadeFilter filter;
        filter.cnpj = in.query("cnpj");
        filter.codcli = codcli;
        filter.empresa = in.empresa();
        return s.Get(filter);
      });
  Route<TServiceEntidade>(router, {"POST /Entidade"}, "Não foi possível processar entidade: ", kSingle,
                          [](TServiceEntidade& s, const Inputs& in) { return s.Post(in.body(), in.empresa()); });
}

}  // namespace navro::controllers::Entidade
