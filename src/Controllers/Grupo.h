#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Grupo {
void Registry(http::Router& router);
}
