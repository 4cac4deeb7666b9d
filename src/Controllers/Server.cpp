#include "Controllers/Server.h"

#include "Controllers/Handler.h"

namespace navro::controllers::Server {

void Registry(http::Router& router) {
  router.add("GET", "/GetVersaoServ", FixedAnswer(R"([{"resultado":"31"}])"));
  const auto connectionTest = FixedAnswer(R"([{"resultado":"True"}])");
  router.add("GET", "/TesteConexao", connectionTest);
  router.add("GET", "/testeConexao", connectionTest);
}

}  // namespace navro::controllers::Server
