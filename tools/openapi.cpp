// navro_openapi: writes the OpenAPI description of the server's routes (the
// same document the server serves as GET "/openapi.json") to standard output.
//
//   navro_openapi > openapi.json
#include <iostream>

#include <boost/json/serialize.hpp>

#include "Docs/OpenApiDocument.h"
#include "Main/Routes.h"

int main() {
  navro::http::Router router;
  navro::RegisterRoutes(router);
  std::cout << boost::json::serialize(navro::docs::BuildOpenApiDocument(router)) << '\n';
  return 0;
}
