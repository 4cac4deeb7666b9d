#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Boleto {
void Registry(http::Router& router);
}
