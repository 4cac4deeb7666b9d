#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Inspecao {
void Registry(http::Router& router);
}
