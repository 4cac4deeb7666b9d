#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Marca {
void Registry(http::Router& router);
}
