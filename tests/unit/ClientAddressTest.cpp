// Whose address a request is counted under, and how secrets appear in the log.
#include <gtest/gtest.h>

#include "Middlewares/ExemptRoutes.h"
#include "Platform/Http/Request.h"
#include "Utils/ClientIP.h"
#include "Utils/MaskSecret.h"

namespace navro {
namespace {

http::Request From(const std::string& peer, std::vector<std::pair<std::string, std::string>> headers) {
  http::Request req;
  req.clientAddress = peer;
  for (auto& [n, v] : headers) req.headers.add(n, v);
  return req;
}

TEST(GetClientIP, ForwardingHeadersCountOnlyFromLoopbackOrTrustedProxies) {
  const std::vector<std::string> proxies = {"10.0.0.5", "fd00::1"};
  struct Case {
    const char* peer;
    std::vector<std::pair<std::string, std::string>> headers;
    const char* expected;
  } cases[] = {
      {"127.0.0.1", {}, "127.0.0.1"},
      {"127.0.0.1", {{"HTTP_CLIENT_IP", " 1.1.1.1 "}, {"x-forwarded-for", "2.2.2.2"}}, "1.1.1.1"},
      {"127.0.0.1", {{"HTTP_CLIENT_IP", "  "}, {"HTTP_X_FORWARDED_FOR", " , 3.3.3.3, 4.4.4.4"}}, "3.3.3.3"},
      {"127.0.0.1", {{"HTTP_X_FORWARDED_FOR", " , "}, {"X-Forwarded-For", "5.5.5.5,6.6.6.6"}}, "5.5.5.5"},
      {"::1", {{"HTTP_X_CLUSTER_CLIENT_IP", "7.7.7.7"}, {"REMOTE_ADDR", "8.8.8.8"}}, "7.7.7.7"},
      {"127.0.0.9", {{"HTTP_FORWARDED", "for=9.9.9.9"}}, "for=9.9.9.9"},
      {"::ffff:127.0.0.1", {{"REMOTE_ADDR", "8.8.8.8"}}, "8.8.8.8"},
      {"10.0.0.5", {{"x-forwarded-for", "2.2.2.2"}}, "2.2.2.2"},           // a listed proxy
      {"::ffff:10.0.0.5", {{"x-forwarded-for", "2.2.2.2"}}, "2.2.2.2"},
      {"FD00::1", {{"x-forwarded-for", "2.2.2.2"}}, "2.2.2.2"},
      {"10.0.0.6", {{"x-forwarded-for", "2.2.2.2"}, {"HTTP_CLIENT_IP", "1.1.1.1"}}, "10.0.0.6"},  // not trusted
      {"192.168.1.20", {{"REMOTE_ADDR", "127.0.0.1"}}, "192.168.1.20"},
      {"", {{"x-forwarded-for", "2.2.2.2"}}, ""},                          // nothing known: the shared empty key
  };
  for (const auto& c : cases) EXPECT_EQ(utils::GetClientIP(From(c.peer, c.headers), proxies), c.expected) << c.peer;
  EXPECT_EQ(utils::GetClientIP(From("127.0.0.1", {{"x-forwarded-for", std::string(100000, ',')}}), proxies), "127.0.0.1");
}

TEST(GetClientIP, ProxyListsAndLoopback) {
  EXPECT_EQ(utils::ParseAddressList(" 10.0.0.1 ,, 10.0.0.2,"), (std::vector<std::string>{"10.0.0.1", "10.0.0.2"}));
  EXPECT_TRUE(utils::ParseAddressList("").empty());
  for (const char* a : {"127.0.0.1", "127.1.2.3", "::1", "::ffff:127.0.0.1"}) EXPECT_TRUE(utils::IsLoopbackAddress(a)) << a;
  for (const char* a : {"10.0.0.1", "", "::2", "128.0.0.1", "1270.0.0.1"}) EXPECT_FALSE(utils::IsLoopbackAddress(a)) << a;
}

TEST(MaskSecret, ShowsAPrefixOnlyOfLongSecretsAndTheLength) {
  EXPECT_EQ(utils::MaskSecret(""), "");
  EXPECT_EQ(utils::MaskSecret("demo-token-001"), "demo…(14)");
  EXPECT_EQ(utils::MaskSecret("curto"), "…(5)");
  EXPECT_EQ(utils::MaskSecret("\x01\xC3\xA7" "abcdefghijkl"), "???a…(15)");
  EXPECT_EQ(utils::MaskSecret(std::string(100000, 'x')), "xxxx…(100000)");
}

TEST(ExemptRoutes, MatchTheRoutePatternNotTheValuesInIt) {
  struct Case {
    const char* path;
    const char* pattern;
    bool exempt;
  } cases[] = {
      {"/Cor/VERSAO", "/Cor/:cor", false},
      {"/PostVersaoRepresen", "/PostVersaoRepresen", true},
      {"/Autenticar", "/Autenticar", true},
      {"/testeConexao", "/testeConexao", true},
      {"/TESTECONEXAO", "", true},   // no route: the path as it stands
      {"/NaoExiste/1", "", false},
      {"/Cor", "/Cor", false},
  };
  for (const auto& c : cases) {
    http::Request req;
    req.path = c.path;
    req.routePattern = c.pattern;
    EXPECT_EQ(middlewares::IsExempt(req, middlewares::kSecurityExemptTexts), c.exempt) << c.path;
  }
}

}  // namespace
}  // namespace navro
