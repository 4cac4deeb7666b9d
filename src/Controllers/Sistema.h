#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Sistema {
void Registry(http::Router& router);
}
