#pragma once
// The exception filter: turns every failure of the filters after it and of the
// route handlers into the JSON error body, an array of one object:
//   ENAVROError       its status; key "error" (ekNormal), or for ekLegacy
//                     "method-error-500" at status 500 and "method-error-400" otherwise;
//   http::HttpError   its status and headers (such as "Allow"); key "error", its reason phrase;
//   anything else     500; key "error", what().
#include "Platform/Http/Pipeline.h"

namespace navro::middlewares {

void HandleException(http::Request& req, http::Response& res, const http::Next& next);

}  // namespace navro::middlewares
