#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Aplicacao {
void Registry(http::Router& router);
}
