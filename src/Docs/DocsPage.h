#pragma once
// The documentation page (GET /docs on the admin port): one self-contained
// HTML page that reads /openapi.json from the same server and lists the
// routes by resource, with a filter box. It loads nothing from elsewhere.
#include <string_view>

namespace navro::docs {

extern const std::string_view kDocsPage;

}  // namespace navro::docs
