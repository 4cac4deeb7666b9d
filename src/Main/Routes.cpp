#include "Main/Routes.h"

#include "Controllers/Cor.h"
#include "Controllers/Server.h"

namespace navro {

void RegisterRoutes(http::Router& router) {
  controllers::Cor::Registry(router);
  controllers::Server::Registry(router);
}

}  // namespace navro
