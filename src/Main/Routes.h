#pragma once
#include "Platform/Http/Router.h"

namespace navro {

// Calls every controller's Registry, in the order of the route table.
void RegisterRoutes(http::Router& router);

}  // namespace navro
