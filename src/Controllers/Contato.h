#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Contato {
void Registry(http::Router& router);
}
