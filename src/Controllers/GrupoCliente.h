#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::GrupoCliente {
void Registry(http::Router& router);
}
