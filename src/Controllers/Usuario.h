#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Usuario {
void Registry(http::Router& router);
}
