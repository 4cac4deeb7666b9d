#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::TipoInspecao {
void Registry(http::Router& router);
}
