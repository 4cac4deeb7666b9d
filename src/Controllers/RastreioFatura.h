#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::RastreioFatura {
void Registry(http::Router& router);
}
