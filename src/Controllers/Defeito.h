#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Defeito {
void Registry(http::Router& router);
}
