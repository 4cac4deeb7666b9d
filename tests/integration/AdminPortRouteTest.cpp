// The admin port of the real server: health checks and metrics apart from
// the business API.
#include <sstream>

#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

// The value of one series in a scrape ("name{labels}"), 0 when absent.
double SeriesValue(const std::string& scrape, const std::string& series) {
  std::istringstream lines(scrape);
  for (std::string line; std::getline(lines, line);)
    if (line.size() > series.size() && line.compare(0, series.size(), series) == 0 && line[series.size()] == ' ')
      return std::stod(line.substr(series.size() + 1));
  return 0;
}

std::string RequestsSeries(const std::string& route, int status) {
  return "navro_http_requests_total{method=\"GET\",route=\"" + route + "\",status=\"" + std::to_string(status) + "\"}";
}

std::string DurationCountSeries(const std::string& route) {
  return "navro_http_request_duration_seconds_count{method=\"GET\",route=\"" + route + "\"}";
}

class AdminPortRoutes : public ServerWithAdminPort {
 protected:
  static std::string Scrape() {
    auto r = adminGet("/metrics");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.header("Content-Type"), "text/plain; version=0.0.4; charset=utf-8");
    return r.body;
  }
};

TEST_F(AdminPortRoutes, LiveAndReadyAnswerOkWithoutToken) {
  for (const char* target : {"/live", "/ready"}) {
    auto r = adminGet(target);
    EXPECT_EQ(r.status, 200) << target << " " << r.body;
    EXPECT_EQ(Json(r), boost::json::parse(R"({"status":"ok"})")) << target;
    EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos) << target;
  }
}

TEST_F(AdminPortRoutes, AnswersOnlyItsGetRoutes) {
  EXPECT_EQ(Post(adminPort(), "/live", "{}").status, 405);
  EXPECT_EQ(adminGet("/Cor").status, 404);
  EXPECT_EQ(adminGet("/nada").status, 404);
}

TEST_F(AdminPortRoutes, MainPortDoesNotServeAdminRoutes) {
  for (const char* target : {"/live", "/ready", "/metrics"}) {
    auto r = get(target);
    EXPECT_NE(r.status, 200) << target << " " << r.body;
    EXPECT_EQ(r.body.find("navro_http"), std::string::npos) << target;
  }
}

TEST_F(AdminPortRoutes, RequestCountersAndLatencyMoveWithRequests) {
  const std::string before = Scrape();
  constexpr int kRequests = 3;
  for (int i = 0; i < kRequests; ++i) ASSERT_EQ(get("/Cor/AZ").status, 200);
  const int unknownStatus = get("/RotaQueNaoExiste/1").status;
  const int refusedStatus = Get(port(), "/Cor/AZ").status;  // no token
  const std::string after = Scrape();

  struct Case {
    std::string series;
    double rise;
  } cases[] = {
      {RequestsSeries("/Cor/:cor", 200), kRequests},
      {RequestsSeries("(none)", unknownStatus), 1},
      {RequestsSeries("/Cor/:cor", refusedStatus), 1},
      {DurationCountSeries("/Cor/:cor"), kRequests + 1},
      {DurationCountSeries("(none)"), 1},
      {"navro_http_request_duration_seconds_bucket{method=\"GET\",route=\"/Cor/:cor\",le=\"+Inf\"}", kRequests + 1},
  };
  for (const auto& c : cases)
    EXPECT_EQ(SeriesValue(after, c.series) - SeriesValue(before, c.series), c.rise) << c.series << "\n" << after;
  EXPECT_EQ(unknownStatus, 404);
  EXPECT_NE(refusedStatus, 200);
  EXPECT_NE(after.find("# TYPE navro_http_request_duration_seconds histogram"), std::string::npos);
  EXPECT_NE(after.find("le=\"0.005\""), std::string::npos);
  EXPECT_NE(after.find("le=\"10\""), std::string::npos);
  // Admin requests are not counted among the API's.
  EXPECT_EQ(after.find("route=\"/metrics\""), std::string::npos);
}

TEST_F(AdminPortRoutes, PoolAndErrorSeriesAreExposed) {
  ASSERT_EQ(get("/Cor/AZ").status, 200);
  const std::string scrape = Scrape();
  EXPECT_GE(SeriesValue(scrape, "navro_db_pool_connections{state=\"open\"}"), 1) << scrape;
  for (const char* series : {"navro_db_pool_connections{state=\"in_use\"} ", "navro_db_pool_waiting 0\n",
                             "navro_rate_limit_refusals_total 0\n", "navro_db_errors_total "})
    EXPECT_NE(scrape.find(series), std::string::npos) << series << "\n" << scrape;
}

// A second server whose database cannot answer and whose limit is two
// requests a minute: not ready, and its refusals and database failures counted.
TEST_F(AdminPortRoutes, WithoutDatabaseNotReadyAndCountsRefusalsAndDatabaseFailures) {
  ServerProcess broken;
  db::ConnectionParams missing = database().params();
  if (engine() == Engine::Postgres)
    missing.database = "navro_banco_inexistente";
  else
    missing.database = broken.folder().string();  // a folder, not a database file
  const int brokenPort = FreePort();
  const int brokenAdmin = FreePort();
  broken.writeFile("VX.ini", VxIniFor(missing, brokenPort, "LimiteReq=2\nPortaAdmin=" + std::to_string(brokenAdmin)));
  ASSERT_TRUE(broken.start(brokenPort)) << broken.output();

  auto ready = Get(brokenAdmin, "/ready");
  EXPECT_EQ(ready.status, 503) << ready.body;
  auto body = Json(ready);
  ASSERT_TRUE(body.is_object()) << ready.body;
  EXPECT_EQ(body.at("status"), "indisponivel");
  EXPECT_FALSE(body.at("erro").as_string().empty());
  EXPECT_EQ(Get(brokenAdmin, "/live").status, 200);

  std::vector<int> statuses;
  for (int i = 0; i < 3; ++i) statuses.push_back(Get(brokenPort, "/Cor/AZ", {{"token", kDemoToken}}).status);
  EXPECT_NE(statuses[0], 200);
  EXPECT_EQ(statuses[2], 429);

  const std::string scrape = Get(brokenAdmin, "/metrics").body;
  EXPECT_EQ(SeriesValue(scrape, "navro_rate_limit_refusals_total"), 1) << scrape;
  EXPECT_EQ(SeriesValue(scrape, RequestsSeries("/Cor/:cor", 429)), 1) << scrape;
  EXPECT_GE(SeriesValue(scrape, "navro_db_errors_total"), 1) << scrape;
}

}  // namespace
}  // namespace navro::test
