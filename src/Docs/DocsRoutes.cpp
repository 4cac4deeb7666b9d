#include "Docs/DocsRoutes.h"

#include <memory>

#include <boost/json/serialize.hpp>

#include "Docs/DocsPage.h"
#include "Docs/OpenApiDocument.h"

namespace navro::docs {

void RegisterDocsRoutes(http::Router& admin, const http::Router& api) {
  auto document = std::make_shared<const std::string>(boost::json::serialize(BuildOpenApiDocument(api)));
  admin.add(
      "GET", "/openapi.json",
      [document](http::Request&, http::Response& res) { res.text(*document, "application/json; charset=UTF-8", 200); },
      http::StepCost::kQuick);
  admin.add(
      "GET", "/docs",
      [](http::Request&, http::Response& res) { res.text(std::string(kDocsPage), "text/html; charset=UTF-8", 200); },
      http::StepCost::kQuick);
}

}  // namespace navro::docs
