#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Funcionario {
void Registry(http::Router& router);
}
