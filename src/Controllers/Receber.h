#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Receber {

// Registers the receivables routes.
void Registry(http::Router& router);

}  // namespace navro::controllers::Receber
