#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::OrdemCompra {
void Registry(http::Router& router);
}
