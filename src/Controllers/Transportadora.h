#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Transportadora {
void Registry(http::Router& router);
}
