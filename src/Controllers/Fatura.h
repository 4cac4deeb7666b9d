#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Fatura {
void Registry(http::Router& router);
}
