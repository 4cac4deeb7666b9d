#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Preco {
void Registry(http::Router& router);
}
