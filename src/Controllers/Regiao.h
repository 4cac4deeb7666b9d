#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Regiao {
void Registry(http::Router& router);
}
