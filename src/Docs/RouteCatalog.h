#pragma once
// What the controllers' Registry tables say about each route, read from their
// source at build time by scripts/routecatalog.py (the generated
// RouteCatalog.cpp in the build folder). The server's API description is
// built from it together with the routes the router actually holds.
#include <cstddef>

namespace navro::docs {

enum class AnswerKind {
  kJson,   // a JSON array of row objects
  kFixed,  // a fixed JSON array, no database
  kImage,  // picture bytes, JPEG or PNG
  kOctet,  // file bytes as an octet stream
};

struct RouteDescription {
  const char* resource;     // the controller, "Cor"
  const char* route;        // "GET /Cor/:cor"
  const char* errorPrefix;  // put before the message of a failure; "" for the message alone
  int errorStatus;          // status of a failed operation; 0 when the route cannot fail
  bool paged;               // reads "pagina" and "offset"
  const char* queries;      // query parameters the handler reads, comma separated
  const char* headers;      // request headers the handler reads, comma separated
  bool body;                // reads the request body
  bool forwardsQuery;       // passes every query parameter on
  AnswerKind answer;
};

extern const RouteDescription kRouteCatalog[];
extern const std::size_t kRouteCatalogSize;

}  // namespace navro::docs
