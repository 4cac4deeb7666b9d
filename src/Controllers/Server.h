#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Server {

// GET /GetVersaoServ, /TesteConexao and /testeConexao: fixed answers that
// touch no database.
void Registry(http::Router& router);

}  // namespace navro::controllers::Server
