#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Combinacao {
void Registry(http::Router& router);
}
