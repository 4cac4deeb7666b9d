#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Empresa {
void Registry(http::Router& router);
}
