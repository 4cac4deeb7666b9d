#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Widget {
void Registry(http::Router& router);
}
