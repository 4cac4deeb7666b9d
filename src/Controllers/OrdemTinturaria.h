#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::OrdemTinturaria {
void Registry(http::Router& router);
}
