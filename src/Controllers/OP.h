#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::OP {
void Registry(http::Router& router);
}
