/*
 * Builds an OpenAPI 3.1 description from a router's entries. BuildOpenApiDocument looks each entry
 * up in the route catalog by method and pattern and turns it into an operation: parameters come
 * from the pattern and the catalog, answers from the catalog's answer kind and error status, and
 * security from the exempt-route lists. Operations are filed under paths rewritten from ':name' to
 * '{name}', get ids unique across the document, and point by $ref at the shared schemas, responses
 * and security schemes built by Components.
 */
#include "Docs/OpenApiDocument.h"

#include <algorithm>
#include <array>
#include <set>

#include <boost/json.hpp>

#include "BuildInfo.h"
#include "Docs/RouteCatalog.h"
#include "Middlewares/ExemptRoutes.h"
#include "Utils/Text.h"

namespace navro::docs {

namespace json = boost::json;

namespace {

// Splits a comma list, skipping a name only where the remaining text starts with a comma: "a,,b"
// gives a and b, a trailing comma adds nothing, and blanks stay part of the names.
std::vector<std::string> SplitNames(std::string_view list) {
  std::vector<std::string> names;
  while (!list.empty()) {
    const auto comma = list.find(',');
    if (comma != 0) names.emplace_back(list.substr(0, comma));
    if (comma == std::string_view::npos) break;
    list.remove_prefix(comma + 1);
  }
  return names;
}

// "schemas/Rows" becomes {"$ref": "#/components/schemas/Rows"}.
json::object Ref(std::string_view component) { return {{"$ref", std::string("#/components/") + std::string(component)}}; }

json::object Content(std::string_view mediaType, json::object schema) {
  return {{std::string(mediaType), json::object{{"schema", std::move(schema)}}}};
}

// Every parameter is typed as a string; an empty description is left out.
json::object Parameter(std::string_view name, std::string_view in, bool required, std::string_view description) {
  json::object p{{"name", name}, {"in", in}, {"required", required}, {"schema", json::object{{"type", "string"}}}};
  if (!description.empty()) p["description"] = description;
  return p;
}

std::string_view QueryDescription(std::string_view name) {
  if (name == "empresa") return "Company code, three digits (\"001\").";
  if (name == "pagina") return "Page number, from 1 (default 1).";
  if (name == "offset") return "Rows per page (default 300).";
  return "";
}

// Path parameters follow the ':' segments in order and are always required; an entry missing from
// the catalog gets only these. A paged route adds pagina and offset unless they are already
// listed, so "empresa,pagina" becomes empresa, pagina, offset.
json::array Parameters(std::string_view pattern, const RouteDescription* route) {
  json::array list;
  for (std::string_view segment : http::SplitPath(pattern))
    if (segment.starts_with(':')) list.push_back(Parameter(segment.substr(1), "path", true, ""));
  if (!route) return list;
  std::vector<std::string> queries = SplitNames(route->queries);
  if (route->paged)
    for (const char* name : {"pagina", "offset"})
      if (std::find(queries.begin(), queries.end(), name) == queries.end()) queries.emplace_back(name);
  for (const std::string& name : queries) list.push_back(Parameter(name, "query", false, QueryDescription(name)));
  for (const std::string& name : SplitNames(route->headers)) {
    if (name == "token") continue;  // the security requirement names it
    list.push_back(Parameter(name, "header", false,
                             name == "navro-source" ? "\"navro-gestao\" marks the ERP's management suite." : ""));
  }
  return list;
}

// An entry without a catalog description is described as JSON rows, the same as kJson and kFixed.
json::object SuccessAnswer(const RouteDescription* route) {
  const AnswerKind kind = route ? route->answer : AnswerKind::kJson;
  switch (kind) {
    case AnswerKind::kImage:
      return {{"description", "The picture."},
              {"content", json::object{{"image/jpeg", json::object{{"schema", json::object{{"type", "string"}}}}},
                                       {"image/png", json::object{{"schema", json::object{{"type", "string"}}}}}}}};
    case AnswerKind::kOctet:
      return {{"description", "The file."},
              {"content", Content("application/octet-stream", {{"type", "string"}})}};
    case AnswerKind::kJson:
    case AnswerKind::kFixed:
      break;
  }
  return {{"description", "The rows, as a JSON array of objects with lower-case keys."},
          {"content", Content("application/json", Ref("schemas/Rows"))}};
}

json::object FailureAnswer(const RouteDescription& route) {
  std::string description = route.errorPrefix[0] == '\0'
                                ? std::string("The operation failed: the body holds the message alone.")
                                : "The operation failed: the body holds \"" + std::string(route.errorPrefix) +
                                      "\" followed by the message.";
  return {{"description", std::move(description)}, {"content", Content("application/json", Ref("schemas/ErrorBody"))}};
}

// Who may call the route: a stored token in the header "token"; nobody needs
// one on the exempt routes; the payment confirmation also takes its key.
json::array Security(std::string_view pattern) {
  // The probe carries only the pattern, so the result depends on the pattern alone. The payment
  // confirmation is tested first; its two requirement objects are alternatives in OpenAPI, so
  // either header admits the caller. An empty array means no token is needed, which the docs page
  // shows as "(no token)".
  http::Request probe;
  probe.routePattern = std::string(pattern);
  if (middlewares::IsExempt(probe, std::array{middlewares::kPaymentConfirmationText}))
    return {json::object{{"token", json::array{}}}, json::object{{"chaveConfirmacao", json::array{}}}};
  if (middlewares::IsExempt(probe, middlewares::kSecurityExemptTexts)) return {};
  return {json::object{{"token", json::array{}}}};
}

// "GET /Cor/:cor" → "GET_Cor_by_cor"; made unique among `taken`.
std::string OperationId(std::string_view method, std::string_view pattern, std::set<std::string>& taken) {
  // substr(true) drops the leading ':' of a parameter segment. A second "POST /Cor" becomes
  // "POST_Cor_2" and a third "POST_Cor_3", because each candidate is tried against taken until the
  // insert succeeds.
  std::string id(method);
  for (std::string_view segment : http::SplitPath(pattern))
    id.append(segment.starts_with(':') ? "_by_" : "_").append(segment.substr(segment.starts_with(':')));
  std::string unique = id;
  for (int n = 2; !taken.insert(unique).second; ++n) unique = id + "_" + std::to_string(n);
  return unique;
}

json::object Operation(const http::Router::Entry& entry, const RouteDescription* route, std::string operationId) {
  json::object op;
  // Entries missing from the catalog are grouped under "Other".
  op["tags"] = json::array{route ? route->resource : "Other"};
  op["summary"] = entry.method + " " + entry.pattern;
  op["operationId"] = std::move(operationId);
  json::array parameters = Parameters(entry.pattern, route);
  if (!parameters.empty()) op["parameters"] = std::move(parameters);
  if (route && route->forwardsQuery)
    op["description"] = "Further query parameters are passed on as they are.";
  if (route && route->body)
    op["requestBody"] = json::object{{"required", false},
                                     {"content", Content("application/json", Ref("schemas/Body"))}};
  // 401 appears only where a token is required, and 429 appears on every route. The catalog's
  // error status gets FailureAnswer, and the generic 500 is added only when that status is not
  // already 500.
  json::object responses{{"200", SuccessAnswer(route)}};
  const json::array security = Security(entry.pattern);
  if (!security.empty()) responses["401"] = Ref("responses/Unauthorized");
  responses["429"] = Ref("responses/TooManyRequests");
  if (route && route->errorStatus != 0) responses[std::to_string(route->errorStatus)] = FailureAnswer(*route);
  if (!responses.contains("500")) responses["500"] = Ref("responses/ServerError");
  op["responses"] = std::move(responses);
  // Written even when empty, so routes that need no token say so explicitly.
  op["security"] = security;
  return op;
}

// An array of exactly one object. Each oneOf branch requires one key and extra keys are barred. An
// object with two of the keys therefore matches two branches, and one with none matches no branch;
// both fail, so exactly one key is valid.
json::object ErrorBodySchema() {
  json::array keys;
  for (const char* key : {"error", "method-error-400", "method-error-500"})
    keys.push_back(json::object{{"required", json::array{key}}});
  json::object item{{"type", "object"},
                    {"description", "One key with the error text: \"error\" for failures of the server itself "
                                    "(no route, no database); \"method-error-400\" or \"method-error-500\" for "
                                    "failures of a route, after its status."},
                    {"properties", json::object{{"error", {{"type", "string"}}},
                                                {"method-error-400", {{"type", "string"}}},
                                                {"method-error-500", {{"type", "string"}}}}},
                    {"oneOf", std::move(keys)},
                    {"additionalProperties", false}};
  return {{"type", "array"}, {"minItems", 1}, {"maxItems", 1}, {"items", std::move(item)}};
}

json::object ErrorResponse(std::string_view description) {
  return {{"description", description}, {"content", Content("application/json", Ref("schemas/ErrorBody"))}};
}

// These names must match the Ref strings used by the operations and the keys written by Security.
// The docs page also reads ErrorBody's item description for its intro.
json::object Components() {
  json::object schemas{
      {"Rows",
       {{"type", "array"},
        {"items", {{"type", "object"}}},
        {"description", "Rows as objects keyed by lower-case column names; dates \"DD/MM/YYYY\", times "
                        "\"hh:nn:ss\", a null text as an empty string."}}},
      {"Body",
       {{"type", json::array{"array", "object"}},
        {"description", "A JSON array of row objects (or, on some routes, one object)."}}},
      {"ErrorBody", ErrorBodySchema()}};
  json::object responses{
      {"Unauthorized", ErrorResponse("No valid token, or the user may not call this route (\"Não autorizado.\").")},
      {"TooManyRequests", ErrorResponse("Too many requests from this client address (only when a limit is set).")},
      {"ServerError", ErrorResponse("The server could not serve the request (such as no database connection).")}};
  json::object security{
      {"token", {{"type", "apiKey"}, {"in", "header"}, {"name", "token"},
                 {"description", "A token stored for the user (the app token from POST /Autenticar, or a "
                                 "configured one)."}}},
      {"chaveConfirmacao", {{"type", "apiKey"}, {"in", "header"}, {"name", "chave-confirmacao"},
                            {"description", "The payment-confirmation key of VX.ini."}}}};
  return {{"schemas", std::move(schemas)}, {"responses", std::move(responses)}, {"securitySchemes", std::move(security)}};
}

}  // namespace

// "/Cor/:cor" becomes "/Cor/{cor}", and a pattern without segments becomes "/".
std::string OpenApiPath(std::string_view pattern) {
  std::string path;
  for (std::string_view segment : http::SplitPath(pattern)) {
    path += '/';
    if (segment.starts_with(':'))
      path.append("{").append(segment.substr(1)).append("}");
    else
      path += segment;
  }
  return path.empty() ? "/" : path;
}

// A linear scan of the catalog, whose entries are "METHOD pattern" split at the first space. Both
// parts must match exactly, case included, and the first match wins.
const RouteDescription* FindRouteDescription(std::string_view method, std::string_view pattern) {
  for (std::size_t i = 0; i < kRouteCatalogSize; ++i) {
    std::string_view route = kRouteCatalog[i].route;
    const auto space = route.find(' ');
    if (route.substr(0, space) == method && route.substr(space + 1) == pattern) return &kRouteCatalog[i];
  }
  return nullptr;
}

json::object BuildOpenApiDocument(const http::Router& api) {
  json::object paths;
  std::set<std::string> tags, operationIds;
  for (const http::Router::Entry& entry : api.entries()) {
    const RouteDescription* route = FindRouteDescription(entry.method, entry.pattern);
    json::object operation = Operation(entry, route, OperationId(entry.method, entry.pattern, operationIds));
    // The tag is read back from the operation, so "Other" is listed too; the set keeps the tag
    // list sorted and free of duplicates.
    tags.insert(operation["tags"].as_array()[0].as_string().c_str());
    const std::string method = utils::LowerCase(entry.method);
    // Methods sharing a pattern land in one path item, each under its lower-cased method name.
    json::value& item = paths[OpenApiPath(entry.pattern)];
    if (!item.is_object()) item = json::object{};
    item.as_object()[method] = std::move(operation);
  }
  json::array tagList;
  for (const std::string& tag : tags) tagList.push_back(json::object{{"name", tag}});
  // The version comes from the build information.
  return {{"openapi", "3.1.0"},
          {"info",
           {{"title", "NAVROServidorAPL"},
            {"version", build::kVersion},
            {"description", "The HTTP/JSON API of the NAVRO ERP's application server. Every request to a "
                            "protected route carries a stored token in the header \"token\". Failures answer a "
                            "JSON array of one object holding the error text."}}},
          {"tags", std::move(tagList)},
          {"paths", std::move(paths)},
          {"components", Components()}};
}

}  // namespace navro::docs
