#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Linha {
void Registry(http::Router& router);
}
