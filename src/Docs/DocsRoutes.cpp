/*
 * Adds the two documentation routes to the admin router; both answer 200 with a fixed content type
 * and are marked quick.
 */
#include "Docs/DocsRoutes.h"

#include <boost/json/serialize.hpp>

#include "Docs/DocsPage.h"
#include "Docs/OpenApiDocument.h"
#include "Main/Routes.h"

namespace navro::docs {

namespace {

const std::string& DocumentText() {
  // Built once, on the first request, from a separate router filled by RegisterRoutes. The
  // static's initialisation runs only once even when first requests race.
  static const std::string text = [] {
    http::Router api;
    RegisterRoutes(api);
    return boost::json::serialize(BuildOpenApiDocument(api));
  }();
  return text;
}

}  // namespace

void Registry(http::Router& admin) {
  admin.add(
      "GET", "/openapi.json",
      [](http::Request&, http::Response& res) { res.text(DocumentText(), "application/json; charset=UTF-8", 200); },
      http::StepCost::kQuick);
  admin.add(
      "GET", "/docs",
      [](http::Request&, http::Response& res) { res.text(std::string(kDocsPage), "text/html; charset=UTF-8", 200); },
      http::StepCost::kQuick);
}

}  // namespace navro::docs
