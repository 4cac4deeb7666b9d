#pragma once
// Opens the request scope (Providers/RequestScope.h) around the rest of the
// pipeline: the filters after it and the handler share one database
// connection, given back when the request ends, and one reading of VX.ini
// (Utils/IniSnapshot.h).
#include "Platform/Http/Pipeline.h"

namespace navro::middlewares {

void OpenRequestScope(http::Request& req, http::Response& res, const http::Next& next);

}  // namespace navro::middlewares
