#include "Controllers/Server.h"

#include "Controllers/Handler.h"
#include "Services/Server.h"

namespace navro::controllers::Server {

using services::TServiceServer;

void Registry(http::Router& router) {
  FixedAnswer(router, {"GET /GetVersaoServ"}, R"([{"resultado":"31"}])");
  FixedAnswer(router, {"GET /TesteConexao", "GET /testeConexao"}, R"([{"resultado":"True"}])");
  Route<TServiceServer>(router, {"GET /Versao"}, "Não foi possível buscar versao: ", kSingle,
                        [](TServiceServer& s, const Inputs&) { return s.GetVersao(); });
}

}  // namespace navro::controllers::Server
