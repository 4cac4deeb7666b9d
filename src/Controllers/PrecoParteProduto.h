#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::PrecoParteProduto {
void Registry(http::Router& router);
}
