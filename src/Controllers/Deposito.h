#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Deposito {
void Registry(http::Router& router);
}
