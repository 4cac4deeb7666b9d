#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Condicao {
void Registry(http::Router& router);
}
