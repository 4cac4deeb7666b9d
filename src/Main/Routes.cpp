#include "Main/Routes.h"

#include "Controllers/Server.h"

namespace navro {

void RegisterRoutes(http::Router& router) {
  controllers::Server::Registry(router);
}

}  // namespace navro
