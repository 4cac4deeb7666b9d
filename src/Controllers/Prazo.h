#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Prazo {
void Registry(http::Router& router);
}
