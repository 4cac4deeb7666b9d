#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Produto {
void Registry(http::Router& router);
}
