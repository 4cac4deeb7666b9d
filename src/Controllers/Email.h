#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::Email {
void Registry(http::Router& router);
}
