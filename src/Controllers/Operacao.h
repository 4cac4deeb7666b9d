#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Operacao {
void Registry(http::Router& router);
}
