#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::NotaEntrega {
void Registry(http::Router& router);
}
