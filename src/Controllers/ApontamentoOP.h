#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::ApontamentoOP {
void Registry(http::Router& router);
}
