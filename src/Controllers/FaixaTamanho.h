#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::FaixaTamanho {
void Registry(http::Router& router);
}
