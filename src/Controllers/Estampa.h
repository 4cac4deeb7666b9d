#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Estampa {
void Registry(http::Router& router);
}
