#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::EstampaProduto {
void Registry(http::Router& router);
}
