#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Representante {
void Registry(http::Router& router);
}
