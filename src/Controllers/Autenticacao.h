#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Autenticacao {

// POST "/Autenticar" and POST "/Desconectar". Their failures carry no prefix:
// an ENAVROError keeps its text, status and kind, anything else becomes
// status 500 with the message alone.
void Registry(http::Router& router);

}  // namespace navro::controllers::Autenticacao
