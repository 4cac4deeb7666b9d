#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Subgrupo {
void Registry(http::Router& router);
}
