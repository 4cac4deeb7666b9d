#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Mensagem {
void Registry(http::Router& router);
}
