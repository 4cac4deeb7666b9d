#include "Controllers/Email.h"

#include "Controllers/Handler.h"
#include "Services/Email.h"

namespace navro::controllers::Email {

using services::TServiceEmail;

void Registry(http::Router& router) {
  Route<TServiceEmail>(router, {"POST /Email"}, "Não foi possível processar email: ", kSingle,
                       [](TServiceEmail& s, const Inputs& in) { return s.Post(in.body()); });
}

}  // namespace navro::controllers::Email
