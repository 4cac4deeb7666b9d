#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Caixa {
void Registry(http::Router& router);
}
