#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Cotacao {
void Registry(http::Router& router);
}
