#include "Controllers/SQL.h"

#include "Controllers/Handler.h"
#include "Services/SQL.h"

namespace navro::controllers::SQL {

using services::TServiceSQL;

namespace {
constexpr RouteOptions kBare400{false, false, 400};
}

void Registry(http::Router& router) {
  // The operations answer every failure of the SQL themselves (status 200).
  Route<TServiceSQL>(router, {"POST /executaSQLSelect"}, "", kBare400,
                     [](TServiceSQL& s, const Inputs& in) { return s.PostSelect(in.body()); });
  Route<TServiceSQL>(router, {"POST /executaSQLTransaction"}, "Não foi possível processar SQL: ", kSingle,
                     [](TServiceSQL& s, const Inputs& in) { return s.PostTransaction(in.body()); });
}

}  // namespace navro::controllers::SQL
