// The API description and its documentation page on the admin port of the
// real server.
#include "ServerWithDatabase.h"

namespace navro::test {
namespace {

class OpenApiRoutes : public ServerWithAdminPort {};

TEST_F(OpenApiRoutes, OpenApiJsonDescribesTheApiWithoutToken) {
  auto r = adminGet("/openapi.json");
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_NE(r.header("Content-Type").find("application/json"), std::string::npos);
  const boost::json::value doc = Json(r);
  EXPECT_EQ(doc.at("openapi"), "3.1.0");
  const boost::json::object& cor = doc.at("paths").at("/Cor/{cor}").as_object();
  EXPECT_TRUE(cor.contains("get"));
  EXPECT_EQ(doc.at("components").at("securitySchemes").at("token").at("name"), "token");
}

TEST_F(OpenApiRoutes, DocsPageIsSelfContained) {
  auto r = adminGet("/docs");
  ASSERT_EQ(r.status, 200);
  EXPECT_NE(r.header("Content-Type").find("text/html"), std::string::npos);
  EXPECT_NE(r.body.find("fetch(\"openapi.json\")"), std::string::npos);
  // Nothing loaded from elsewhere: no addresses, no external scripts or styles.
  for (const char* outside : {"http://", "https://", "<script src", "<link"})
    EXPECT_EQ(r.body.find(outside), std::string::npos) << outside;
}

TEST_F(OpenApiRoutes, ApiPortDoesNotServeTheDescription) {
  for (const char* target : {"/openapi.json", "/docs"}) {
    auto r = Get(port(), target);
    EXPECT_NE(r.status, 200) << target;
    EXPECT_EQ(r.body.find("openapi"), std::string::npos) << target;
  }
}

}  // namespace
}  // namespace navro::test
