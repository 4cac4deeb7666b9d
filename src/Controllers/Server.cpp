#include "Controllers/Server.h"

#include "Controllers/Handler.h"
#include "Services/Server.h"

namespace navro::controllers::Server {

using services::TServiceServer;

void Registry(http::Router& router) {
  router.add("GET", "/GetVersaoServ", FixedAnswer(R"([{"resultado":"31"}])"));
  const auto connectionTest = FixedAnswer(R"([{"resultado":"True"}])");
  router.add("GET", "/TesteConexao", connectionTest);
  router.add("GET", "/testeConexao", connectionTest);
  Route<TServiceServer>(router, {"GET /Versao"}, "Não foi possível buscar versao: ", kSingle,
                        [](TServiceServer& s, const Inputs&) { return s.GetVersao(); });
}

}  // namespace navro::controllers::Server
