#pragma once
// The exception filter: turns every failure of the filters after it and of the
// route handlers into the JSON error body, an array of one object.
#include "Platform/Http/Pipeline.h"

namespace navro::middlewares {

void HandleException(http::Request& req, http::Response& res, const http::Next& next);

}  // namespace navro::middlewares
