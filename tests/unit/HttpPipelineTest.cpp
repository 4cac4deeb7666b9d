// Router, target decoding and the filter chain, without a socket.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "Classes/NAVROError.h"
#include "Main/MainService.h"
#include "Middlewares/HandleException.h"
#include "Middlewares/ValidateToken.h"
#include "Platform/Http/Filters.h"
#include "Platform/Http/HttpError.h"
#include "Platform/Http/HttpText.h"
#include "Platform/Http/Pipeline.h"

namespace navro::http {
namespace {

Handler Named(std::string name) {
  return [name](Request&, Response& res) { res.text(name, "text/plain", 200); };
}

std::string Route(const Router& router, const std::string& method, const std::string& path, NameValueList* params = nullptr) {
  NameValueList local;
  auto m = router.match(method, path, params ? *params : local);
  if (!m.handler) return m.pathKnown ? "405" : "404";
  Request req;
  Response res;
  (*m.handler)(req, res);
  return std::get<RawContent>(res.content).bytes;
}

TEST(Router, FixedSegmentsMatchWithCaseAndBeatParameters) {
  Router r;
  r.add("GET", "/Cor/:cor", Named("cor"));
  r.add("GET", "/Cor/Lista", Named("lista"));
  r.add("GET", "/TesteConexao", Named("teste"));
  r.add("GET", "/testeConexao", Named("teste2"));
  r.add("GET", "/Pedido/:numero", Named("pedido"));
  r.add("GET", "/Pedido/Fornecedor", Named("fornecedores"));
  r.add("GET", "/Pedido/Fornecedor/:numero", Named("fornecedor"));
  r.add("PATCH", "/Pedido/Status/:numero", Named("status"));

  struct Case { const char* method; const char* path; const char* expected; } cases[] = {
      {"GET", "/Cor/AZ", "cor"},          {"GET", "/Cor/Lista", "lista"},
      {"GET", "/Cor/lista", "cor"},       {"GET", "/TesteConexao", "teste"},
      {"GET", "/testeConexao", "teste2"}, {"GET", "/TESTECONEXAO", "404"},
      {"GET", "/Pedido/Fornecedor", "fornecedores"}, {"GET", "/Pedido/Fornecedor/7", "fornecedor"},
      {"GET", "/Pedido/7", "pedido"},     {"GET", "/Pedido/7/", "pedido"},
      {"GET", "/Pedido/Status/7", "405"}, {"PATCH", "/Pedido/Status/7", "status"},
      {"GET", "/Cor", "404"},             {"GET", "/", "404"},
  };
  for (const auto& c : cases) EXPECT_EQ(Route(r, c.method, c.path), c.expected) << c.method << " " << c.path;

  NameValueList params;
  Route(r, "GET", "/Cor/AZUL", &params);
  EXPECT_EQ(params.get("COR"), "AZUL");
  EXPECT_EQ(params.get("missing"), "");
}

TEST(HttpText, TargetsAreSplitAndDecoded) {
  std::string path;
  NameValueList query;
  SplitTarget("/Cor/S%C3%A3o?empresa=001&nome=a+b%2Fc&flag&=x", path, query);
  EXPECT_EQ(path, "/Cor/São");
  EXPECT_EQ(query.get("EMPRESA"), "001");
  EXPECT_EQ(query.get("nome"), "a b/c");
  EXPECT_TRUE(query.contains("flag"));
  EXPECT_EQ(PercentDecode("100%", false), "100%");
  EXPECT_EQ(PercentDecode("%zz%4", false), "%zz%4");
}

TEST(RequestBody, CharsetOfContentTypeChoosesTheDecoding) {
  Request req;
  req.body = "S\xE3o";
  req.headers.add("content-type", "application/json; charset=iso-8859-1");
  EXPECT_EQ(req.bodyText(), "São");
  req.headers.set("Content-Type", "text/plain; charset=us-ascii");
  EXPECT_EQ(req.bodyText(), "S?o");
  req.body = "São";
  req.headers.set("Content-Type", "application/json");
  EXPECT_EQ(req.bodyText(), "São");
}

// The error bodies come from the exception filter; each case raises inside a route.
TEST(ExceptionFilter, ErrorBodiesByKindAndStatus) {
  struct Case {
    std::function<void()> raise;
    int status;
    const char* body;
  } cases[] = {
      {[] { throw ENAVROError::New().Error("Não foi possível buscar cor: x").Status(400).ErrorKind(TErrorKind::ekLegacy); },
       400, R"([{"method-error-400":"Não foi possível buscar cor: x"}])"},
      {[] { throw ENAVROError::New().Error("Token inválido.").Status(401).ErrorKind(TErrorKind::ekLegacy); }, 401,
       R"([{"method-error-400":"Token inválido."}])"},
      {[] { throw ENAVROError::New().Error("falhou").Status(500).ErrorKind(TErrorKind::ekLegacy); }, 500,
       R"([{"method-error-500":"falhou"}])"},
      {[] { throw ENAVROError::New().Error("Limite").Status(429).ErrorKind(TErrorKind::ekNormal); }, 429,
       R"([{"error":"Limite"}])"},
      {[] { throw ENAVROError::New(); }, 500, R"([{"error":""}])"},
      {[] { throw std::runtime_error("inesperado"); }, 500, R"([{"error":"inesperado"}])"},
  };
  for (const auto& c : cases) {
    Pipeline p;
    p.use(JsonBodyFilter("UTF-8"));
    p.use(middlewares::HandleException);
    p.router().add("GET", "/x", [&](Request&, Response&) { c.raise(); });
    Request req;
    req.method = "GET";
    req.path = "/x";
    Response res;
    p.handle(req, res);
    EXPECT_EQ(res.status, c.status);
    ASSERT_TRUE(res.hasJson());
    EXPECT_EQ(boost::json::serialize(std::get<boost::json::value>(res.content)), c.body);
    EXPECT_EQ(res.headers.get("content-type"), "application/json; charset=UTF-8");
  }
}

// A request without a route fails in the HTTP layer; the exception filter
// gives it the JSON error shape, and without that filter it goes out as plain
// text. Either way the status and the "Allow" header are kept.
TEST(Pipeline, RequestsWithoutARouteFailWithTheirStatus) {
  struct Case {
    const char* method;
    const char* path;
    bool exceptionFilter;
    int status;
    const char* body;
    const char* allow;
  } cases[] = {
      {"GET", "/nada", true, 404, R"([{"error":"Not Found"}])", ""},
      {"DELETE", "/Cor/1", true, 405, R"([{"error":"Method Not Allowed"}])", "GET, PUT"},
      {"GET", "/nada", false, 404, "Not Found", ""},
      {"DELETE", "/Cor/1", false, 405, "Method Not Allowed", "GET, PUT"},
      {"GET", "/falha", false, 500, "Internal Server Error", ""},
  };
  for (const auto& c : cases) {
    Pipeline p;
    if (c.exceptionFilter) p.use(middlewares::HandleException);
    p.router().add("GET", "/Cor/:cor", Named("cor"));
    p.router().add("PUT", "/Cor/:cor", Named("cor"));
    p.router().add("GET", "/falha", [](Request&, Response&) { throw std::runtime_error("x"); });
    Request req;
    req.method = c.method;
    req.path = c.path;
    Response res;
    p.handle(req, res);
    EXPECT_EQ(res.status, c.status) << c.method << " " << c.path;
    const std::string body = res.hasJson() ? boost::json::serialize(std::get<boost::json::value>(res.content))
                                           : std::get<RawContent>(res.content).bytes;
    EXPECT_EQ(body, c.body) << c.method << " " << c.path;
    EXPECT_EQ(res.headers.get("Allow"), c.allow) << c.method << " " << c.path;
  }
}

// A request is quick when every step it reaches is: the walk stops at the
// first filter that may wait or that answers by itself.
TEST(Pipeline, QuickWhenNoStepOnTheWayMayWait) {
  const CostOf quick = AlwaysQuick, waits = AlwaysMayWait;
  const CostOf answersPost = [](const Request& r) { return r.method == "POST" ? StepCost::kAnswers : StepCost::kQuick; };
  struct Case {
    std::vector<CostOf> filters;  // null: added without a statement
    const char* method;
    const char* path;
    bool quick;
  } cases[] = {
      {{quick, quick}, "GET", "/fixo", true},
      {{quick, quick}, "GET", "/lento", false},       // the handler may wait
      {{quick, quick}, "GET", "/nada", true},         // 404 from the pipeline itself
      {{quick, quick}, "POST", "/fixo", true},        // 405 likewise
      {{quick, waits}, "GET", "/fixo", false},
      {{quick, nullptr}, "GET", "/fixo", false},      // no statement: taken to wait
      {{answersPost, waits}, "POST", "/lento", true}, // answered before anything waits
      {{answersPost, waits}, "GET", "/fixo", false},
      {{waits, answersPost}, "POST", "/fixo", false},
  };
  for (const auto& c : cases) {
    Pipeline p;
    for (CostOf cost : c.filters) {
      Filter pass = [](Request&, Response&, const Next& next) { next(); };
      if (cost)
        p.use(pass, cost);
      else
        p.use(pass);
    }
    p.router().add("GET", "/fixo", Named("fixo"), StepCost::kQuick);
    p.router().add("GET", "/lento", Named("lento"));
    Request req;
    req.method = c.method;
    req.path = c.path;
    const Router::Match match = p.route(req);
    EXPECT_EQ(p.isQuick(req, match), c.quick) << &c - cases;
  }
}

// The program's own pipeline: only preflights, fixed answers and answers
// without a route that no filter looks up may skip the worker pool.
TEST(Pipeline, TheProgramServesInlineOnlyWhatNeedsNoLookUp) {
  TMainService service;
  ASSERT_TRUE(middlewares::ValidateTokenOn());
  const Pipeline& p = service.Pipeline();
  struct Case {
    const char* method;
    const char* path;
    const char* token;         // header "token", when not null
    const char* contentType;
    bool quick;
  } cases[] = {
      {"GET", "/TesteConexao", nullptr, nullptr, true},
      {"GET", "/testeConexao", "x", nullptr, true},       // exempt: neither token nor rights looked up
      {"GET", "/GetVersaoServ", nullptr, nullptr, true},
      {"OPTIONS", "/Cor", "x", nullptr, true},
      {"OPTIONS", "/nada", nullptr, nullptr, true},
      {"GET", "/Versao", nullptr, nullptr, false},         // exempt, but its handler reads the database
      {"GET", "/Cor", "x", nullptr, false},
      {"GET", "/Cor", nullptr, nullptr, false},            // refused only after the stored tokens are read
      {"GET", "/Cor/TesteConexao", "x", nullptr, false},  // a parameter value exempts nothing
      {"GET", "/nada", nullptr, nullptr, false},           // no route, but the token is checked
      {"GET", "/nada/TesteConexao", nullptr, nullptr, true},
      {"POST", "/TesteConexao", nullptr, "application/json", false},  // the body is parsed
      {"POST", "/TesteConexao", nullptr, "text/plain", true},
  };
  for (const auto& c : cases) {
    Request req;
    req.method = c.method;
    req.path = c.path;
    if (c.token) req.headers.add("token", c.token);
    if (c.contentType) req.headers.add("Content-Type", c.contentType);
    req.body = "[]";
    const Router::Match match = p.route(req);
    EXPECT_EQ(p.isQuick(req, match), c.quick) << c.method << " " << c.path;
  }
}

TEST(Pipeline, FiltersSeeTheMatchedRoutePatternAndRunInOrder) {
  Pipeline p;
  std::string trace;
  p.use([&](Request& req, Response&, const Next& next) { trace += "a:" + req.routePattern + ";"; next(); });
  p.use([&](Request&, Response&, const Next& next) { trace += "b;"; next(); });
  p.router().add("GET", "/Cor/:cor", [&](Request& req, Response&) { trace += "h:" + req.param("cor"); });
  Request req;
  req.method = "GET";
  req.path = "/Cor/VERSAO";
  Response res;
  p.handle(req, res);
  EXPECT_EQ(trace, "a:/Cor/:cor;b;h:VERSAO");
}

// The observer sees each finished request once, with its matched pattern
// and the status that goes out, whoever set it; its failure changes nothing.
TEST(Pipeline, ObserverSeesTheFinalAnswerOfEveryRequest) {
  struct Case {
    const char* method;
    const char* path;
    bool exceptionFilter;
    const char* pattern;
    int status;
  } cases[] = {
      {"GET", "/Cor/AZ", false, "/Cor/:cor", 200},
      {"GET", "/falha", true, "/falha", 500},
      {"GET", "/falha", false, "/falha", 500},
      {"GET", "/nada", true, "", 404},
      {"DELETE", "/Cor/AZ", false, "", 405},
  };
  for (const auto& c : cases) {
    Pipeline p;
    if (c.exceptionFilter) p.use(middlewares::HandleException);
    p.router().add("GET", "/Cor/:cor", Named("cor"));
    p.router().add("GET", "/falha", [](Request&, Response&) { throw std::runtime_error("x"); });
    int seen = 0;
    std::string pattern;
    int status = 0;
    p.observe([&](const Request& req, const Response& res, std::chrono::steady_clock::duration took) {
      ++seen;
      pattern = req.routePattern;
      status = res.status;
      EXPECT_GE(took.count(), 0);
    });
    Request req;
    req.method = c.method;
    req.path = c.path;
    Response res;
    p.handle(req, res);
    EXPECT_EQ(seen, 1) << c.method << " " << c.path;
    EXPECT_EQ(pattern, c.pattern) << c.method << " " << c.path;
    EXPECT_EQ(status, c.status) << c.method << " " << c.path;
  }

  Pipeline p;
  p.router().add("GET", "/Cor/:cor", Named("cor"));
  p.observe([](const Request&, const Response&, std::chrono::steady_clock::duration) {
    throw std::runtime_error("observer");
  });
  Request req;
  req.method = "GET";
  req.path = "/Cor/AZ";
  Response res;
  p.handle(req, res);
  EXPECT_EQ(res.status, 200);
  EXPECT_EQ(std::get<RawContent>(res.content).bytes, "cor");
}

}  // namespace
}  // namespace navro::http
