#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Colecao {
void Registry(http::Router& router);
}
