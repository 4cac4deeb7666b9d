#pragma once
// Decoding of request targets.
#include <string>
#include <string_view>

#include "Platform/Http/Request.h"

namespace navro::http {

// Percent-decodes a text; with `plusIsSpace` (query strings) "+" becomes a space.
// A malformed escape is kept as written.
std::string PercentDecode(std::string_view text, bool plusIsSpace);

// Splits "/path?a=1&b=2" into the decoded path and the decoded query parameters.
void SplitTarget(std::string_view target, std::string& path, NameValueList& query);

}  // namespace navro::http
