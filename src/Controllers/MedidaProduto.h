#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::MedidaProduto {
void Registry(http::Router& router);
}
