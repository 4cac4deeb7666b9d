#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Cor {
void Registry(http::Router& router);
}
