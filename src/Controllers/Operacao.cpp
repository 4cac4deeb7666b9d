#include "Controllers/Operacao.h"

#include <string>

#include "Controllers/Handler.h"
#include "Services/Operacao.h"

namespace navro::controllers::Operacao {

using services::TServiceOperacao;

void Registry(http::Router& router) {
  const std::string prefix = "Não foi possível buscar operação: ";
  Route<TServiceOperacao>(router, {"GET /Operacao", "GET /OperacaoLista"}, prefix, kList,
                          [](TServiceOperacao& s, const Inputs& in) { return s.GetLista(in.empresa()); });
  Route<TServiceOperacao>(
      router, {"GET /Operacao/:codigo", "GET /BuscarOperacao"}, prefix, kSingle,
      [](TServiceOperacao& s, const Inputs& in) { return s.Get(in.pathThenQuery("codigo"), in.empresa()); });
  Route<TServiceOperacao>(router, {"POST /Operacao"}, "Não foi possível processar operação: ", kSingle,
                          [](TServiceOperacao& s, const Inputs& in) {
                            boost::json::array answer = s.Post(in.body(), in.empresa());
                            const auto& codigo = answer.at(0).as_object().at("codigo").as_string();
                            utils::GravarLogTxt("Operação codigo " + std::string(codigo) + " inserida com sucesso.");
                            return answer;
                          });
}

}  // namespace navro::controllers::Operacao
