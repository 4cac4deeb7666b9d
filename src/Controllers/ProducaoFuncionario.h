#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::ProducaoFuncionario {
void Registry(http::Router& router);
}
