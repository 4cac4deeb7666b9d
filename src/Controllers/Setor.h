#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Setor {
void Registry(http::Router& router);
}
