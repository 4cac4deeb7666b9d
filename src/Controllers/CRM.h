#pragma once
#include "Platform/Http/Router.h"

namespace navro::controllers::CRM {
void Registry(http::Router& router);
}
