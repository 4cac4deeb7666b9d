#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::SQL {
void Registry(http::Router& router);
}
