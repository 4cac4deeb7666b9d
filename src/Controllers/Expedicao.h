#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Expedicao {
void Registry(http::Router& router);
}
