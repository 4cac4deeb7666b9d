#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Imagem {
// The routes that answer a product picture file's own bytes.
void Registry(http::Router& router);
}
