#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Acesso {
void Registry(http::Router& router);
}
