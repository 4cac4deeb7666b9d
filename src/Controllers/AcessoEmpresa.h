#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::AcessoEmpresa {
void Registry(http::Router& router);
}
