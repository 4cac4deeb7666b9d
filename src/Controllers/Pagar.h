#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Pagar {

// Registers the payables routes.
void Registry(http::Router& router);

}  // namespace navro::controllers::Pagar
