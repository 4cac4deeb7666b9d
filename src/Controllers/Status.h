#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Status {
void Registry(http::Router& router);
}
