#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Familia {
void Registry(http::Router& router);
}
