// The API description against the real route table: every registered route
// is described with what its handler reads, answers and needs.
#include <algorithm>
#include <string>
#include <vector>

#include <boost/json.hpp>
#include <gtest/gtest.h>

#include "Docs/OpenApiDocument.h"
#include "Main/Routes.h"

namespace navro::docs {
namespace {

namespace json = boost::json;

// The router and the document built from it are created once for the suite and shared read-only by
// every TEST_F; TearDownTestSuite frees both.
class OpenApiDocumentTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    router_ = new http::Router;
    RegisterRoutes(*router_);
    // Built only after RegisterRoutes, since the document is generated from the router's contents.
    document_ = new json::object(BuildOpenApiDocument(*router_));
  }
  static void TearDownTestSuite() {
    delete document_;
    delete router_;
  }

  // Finds an operation where OpenAPI keeps it: under the path converted by OpenApiPath, and under
  // the method in lower case. It returns null when either is absent, so callers assert instead of
  // letting at() throw.
  static const json::object* Operation(const std::string& method, const std::string& pattern) {
    const json::value* item = document_->at("paths").as_object().if_contains(OpenApiPath(pattern));
    if (!item) return nullptr;
    std::string lower = method;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    const json::value* op = item->as_object().if_contains(lower);
    return op ? &op->as_object() : nullptr;
  }

  // Keeps document order. An operation with no parameters member gives an empty list.
  static std::vector<std::string> ParameterNames(const json::object& op, std::string_view in) {
    std::vector<std::string> names;
    if (const json::value* list = op.if_contains("parameters"))
      for (const json::value& p : list->as_array())
        if (p.at("in").as_string() == in) names.emplace_back(p.at("name").as_string());
    return names;
  }

  static inline http::Router* router_ = nullptr;
  static inline json::object* document_ = nullptr;
};

// Requiring more than 250 routes stops an empty router from passing the loop vacuously. Every
// route needs a catalog entry and an operation. Its path parameters must be named after its ':'
// segments, in order, and each one must be marked required.
TEST_F(OpenApiDocumentTest, EveryRegisteredRouteIsDescribedWithItsPathParameters) {
  ASSERT_GT(router_->size(), 250u);
  for (const http::Router::Entry& entry : router_->entries()) {
    SCOPED_TRACE(entry.method + " " + entry.pattern);
    EXPECT_NE(FindRouteDescription(entry.method, entry.pattern), nullptr) << "the route catalog lacks it";
    const json::object* op = Operation(entry.method, entry.pattern);
    ASSERT_NE(op, nullptr);
    std::vector<std::string> expected;
    for (std::string_view segment : http::SplitPath(entry.pattern))
      if (segment.starts_with(':')) expected.emplace_back(segment.substr(1));
    EXPECT_EQ(ParameterNames(*op, "path"), expected);
    if (const json::value* list = op->if_contains("parameters")) {
      for (const json::value& p : list->as_array()) {
        if (p.at("in") == "path") EXPECT_EQ(p.at("required"), true);
      }
    }
  }
}

// This is the reverse direction: each catalog entry, written as method, a space and the pattern,
// must match a registered route.
TEST_F(OpenApiDocumentTest, CatalogNamesOnlyRegisteredRoutes) {
  const std::vector<http::Router::Entry> entries = router_->entries();
  for (std::size_t i = 0; i < kRouteCatalogSize; ++i) {
    const std::string route = kRouteCatalog[i].route;
    EXPECT_TRUE(std::any_of(entries.begin(), entries.end(),
                            [&](const http::Router::Entry& e) { return e.method + " " + e.pattern == route; }))
        << route;
  }
}

// A trailing slash is dropped except on the root, and each ':name' segment becomes '{name}'.
TEST(OpenApiPath, WritesPathParametersInBraces) {
  const std::pair<const char*, const char*> cases[] = {
      {"/Cor", "/Cor"},
      {"/Cor/:cor", "/Cor/{cor}"},
      {"/Imagem/Documento/Produto/:codigo/:nome_arquivo", "/Imagem/Documento/Produto/{codigo}/{nome_arquivo}"},
      {"/Pedido/Status/:numero/", "/Pedido/Status/{numero}"},
      {"/", "/"},
  };
  for (const auto& [pattern, expected] : cases) EXPECT_EQ(OpenApiPath(pattern), expected) << pattern;
}

// What the description says of a route, and what it must say.
struct RouteCase {
  const char* method;
  const char* pattern;
  std::vector<std::string> queries;  // among the query parameters
  std::vector<std::string> headers;  // exactly the header parameters
  const char* security;              // "token", "none", "token or key"
  const char* failureStatus;         // "" when the route has no failure answer of its own
  const char* failureText;           // within that answer's description
  // A media type that must appear in the content of the 200 answer.
  const char* answerType;
  // Whether the operation must have a requestBody.
  bool body;
};

// One route of each handler kind is checked. Listed query names need only be present, but header
// names must match exactly and in order. A 401 answer must appear exactly when the route has
// security. A route's own failure answer must contain the text and reference the ErrorBody schema;
// otherwise no 400 may exist.
TEST_F(OpenApiDocumentTest, DescribesWhatEachKindOfHandlerReadsAndAnswers) {
  const RouteCase cases[] = {
      {"GET", "/Cor/:cor", {"empresa", "pagina", "offset"}, {}, "token", "400", "Não foi possível buscar cor: ",
       "application/json", false},
      {"GET", "/CorLista", {"cor", "empresa"}, {}, "token", "400", "buscar cor", "application/json", false},
      {"GET", "/BuscarFuncionario", {"codigo", "empresa"}, {}, "token", "400", "Funcionário", "application/json",
       false},
      {"GET", "/Estoque/Movimento", {"data", "hora", "deposito", "operacao", "pagina"}, {}, "token", "400",
       "movimentação", "application/json", false},
      {"POST", "/Estoque", {"usuario", "empresa"}, {"navro-source"}, "token", "400", "processar estoque",
       "application/json", true},
      {"POST", "/Autenticar", {}, {"navro-source"}, "none", "500", "message alone", "application/json", true},
      {"GET", "/UpdateValidaUsuario", {"usuario", "password"}, {}, "token", "500", "message alone",
       "application/json", false},
      {"POST", "/AlterarStatusFinanceiro", {}, {}, "token or key", "400", "processar status", "application/json", true},
      {"GET", "/TesteConexao", {}, {}, "none", "", "", "application/json", false},
      {"GET", "/Imagem/Documento/Produto/:codigo/:nome_arquivo", {}, {}, "token", "400", "imagem documento produto",
       "image/jpeg", false},
      {"GET", "/Fatura/Download/:chave", {"tipo", "empresa"}, {}, "token", "400", "solicitação",
       "application/octet-stream", false},
  };
  for (const RouteCase& c : cases) {
    SCOPED_TRACE(std::string(c.method) + " " + c.pattern);
    const json::object* op = Operation(c.method, c.pattern);
    ASSERT_NE(op, nullptr);
    const std::vector<std::string> queries = ParameterNames(*op, "query");
    for (const std::string& name : c.queries)
      EXPECT_NE(std::find(queries.begin(), queries.end(), name), queries.end()) << name;
    EXPECT_EQ(ParameterNames(*op, "header"), c.headers);

    const json::array& security = op->at("security").as_array();
    // An empty security list means none, and two alternatives mean token or key. Otherwise the
    // first entry must hold "token", and any other shape yields "?", which matches no case.
    const std::string kind = security.empty()        ? "none"
                             : security.size() == 2 ? "token or key"
                             : security[0].as_object().contains("token") ? "token"
                                                                        : "?";
    EXPECT_EQ(kind, c.security);
    const json::object& responses = op->at("responses").as_object();
    EXPECT_EQ(responses.contains("401"), kind != "none");

    if (*c.failureStatus) {
      ASSERT_TRUE(responses.contains(c.failureStatus));
      const json::object& failure = responses.at(c.failureStatus).as_object();
      ASSERT_TRUE(failure.contains("description")) << "the route's own failure answer";
      EXPECT_NE(std::string(failure.at("description").as_string()).find(c.failureText), std::string::npos);
      EXPECT_EQ(failure.at("content").at("application/json").at("schema").at("$ref"), "#/components/schemas/ErrorBody");
    } else {
      EXPECT_FALSE(responses.contains("400"));
    }
    EXPECT_TRUE(responses.at("200").at("content").as_object().contains(c.answerType));
    EXPECT_EQ(op->contains("requestBody"), c.body);
  }
}

// Methods sharing a pattern sit under one path key: get, patch and delete of /CRM/:numero all live
// in "/CRM/{numero}".
TEST_F(OpenApiDocumentTest, RoutesOfOnePathShareOnePathItem) {
  const json::object& item = document_->at("paths").at("/CRM/{numero}").as_object();
  for (const char* method : {"get", "patch", "delete"}) EXPECT_TRUE(item.contains(method)) << method;
}

}  // namespace
}  // namespace navro::docs
