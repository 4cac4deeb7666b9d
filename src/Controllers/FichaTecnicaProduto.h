#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::FichaTecnicaProduto {
void Registry(http::Router& router);
}
