#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Log {
void Registry(http::Router& router);
}
