#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Medida {
void Registry(http::Router& router);
}
