#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Server {

// GET /GetVersaoServ, /TesteConexao and /testeConexao: fixed answers that
// touch no database. GET /Versao: the server's version and build date.
void Registry(http::Router& router);

}  // namespace navro::controllers::Server
