#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Producao {
void Registry(http::Router& router);
}
