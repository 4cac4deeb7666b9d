#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Varejo {
void Registry(http::Router& router);
}
