#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Etiqueta {
void Registry(http::Router& router);
}
