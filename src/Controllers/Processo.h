#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Processo {
void Registry(http::Router& router);
}
