#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Local {
void Registry(http::Router& router);
}
