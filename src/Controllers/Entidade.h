#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Entidade {
void Registry(http::Router& router);
}
