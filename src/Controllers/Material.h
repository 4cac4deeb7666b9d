#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Material {
void Registry(http::Router& router);
}
