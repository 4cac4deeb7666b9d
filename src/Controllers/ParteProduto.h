#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::ParteProduto {
void Registry(http::Router& router);
}
