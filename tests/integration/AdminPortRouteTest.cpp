// The admin port of the real server: health checks apart from the business API.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class AdminPortRoutes : public ServerWithAdminPort {};

TEST_F(AdminPortRoutes, LiveAnswersOkWithoutToken) {
  auto r = adminGet("/live");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(Json(r), boost::json::parse(R"({"status":"ok"})"));
  EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos);
}

TEST_F(AdminPortRoutes, AnswersOnlyItsGetRoutes) {
  EXPECT_EQ(Post(adminPort(), "/live", "{}").status, 405);
  EXPECT_EQ(adminGet("/Cor").status, 404);
  EXPECT_EQ(adminGet("/nada").status, 404);
}

TEST_F(AdminPortRoutes, MainPortDoesNotServeAdminRoutes) {
  auto r = Get(port(), "/live");
  EXPECT_NE(r.status, 200) << r.body;
  EXPECT_NE(r.body.find("\"error\""), std::string::npos) << r.body;
}

}  // namespace
}  // namespace navro::test
