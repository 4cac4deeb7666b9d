#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Estoque {
void Registry(http::Router& router);
}
