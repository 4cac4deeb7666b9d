#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::SFA {
void Registry(http::Router& router);
}
