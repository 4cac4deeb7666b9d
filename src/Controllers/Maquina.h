#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Maquina {
void Registry(http::Router& router);
}
