#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Pedido {
// Registers the sales-order routes.
void Registry(http::Router& router);
}
