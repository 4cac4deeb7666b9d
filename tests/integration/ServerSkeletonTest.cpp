// The HTTP pipeline of the real binary: filters, fixed answers, TLS, the
// configuration defaults, the log and hostile input. None of this touches the
// database, so it runs once (in the Firebird pass).
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <regex>
#include <thread>

#include "HttpClient.h"
#include "RouteTestHelpers.h"
#include "ServerProcess.h"

namespace navro::test {
namespace {

bool DatabaseFreeSuitesRun() {
  const char* db = std::getenv("NAVRO_TEST_DB");
  return !db || std::string(db) == "fb";
}

class ServerSkeleton : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    if (!DatabaseFreeSuitesRun()) return;
    port_ = FreePort();
    server_ = new ServerProcess();
    server_->writeFile("VX.ini", "[Servico2]\nPorta=" + std::to_string(port_) + "\nlogConsumo=S\n");
    ASSERT_TRUE(server_->start(port_)) << server_->output();
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }
  void SetUp() override {
    if (!DatabaseFreeSuitesRun()) GTEST_SKIP() << "runs in the Firebird pass only";
  }
  static void ExpectCors(const HttpResponse& r) {
    EXPECT_EQ(r.header("Access-Control-Allow-Origin"), "*");
    EXPECT_EQ(r.header("Access-Control-Allow-Credentials"), "true");
    EXPECT_EQ(r.header("Access-Control-Allow-Headers"), "Content-Type, accept, authorization, origin, token, navro-source");
    EXPECT_EQ(r.header("Access-Control-Allow-Methods"), "PUT, POST, GET, DELETE, PATCH");
    EXPECT_EQ(r.header("Access-Control-Expose-Headers"), "*");
  }
  static inline ServerProcess* server_ = nullptr;
  static inline int port_ = 0;
};

TEST_F(ServerSkeleton, FixedAnswersAreExactAndCaseSensitive) {
  struct Case {
    const char* target;
    int status;
    const char* body;
  } cases[] = {
      {"/GetVersaoServ", 200, R"([{"resultado":"31"}])"},
      {"/TesteConexao", 200, R"([{"resultado":"True"}])"},
      {"/testeConexao", 200, R"([{"resultado":"True"}])"},
      {"/TesteConexao?x=1", 200, R"([{"resultado":"True"}])"},
      {"/TESTECONEXAO", 404, R"([{"error":"Not Found"}])"},
  };
  for (const auto& c : cases) {
    auto r = Get(port_, c.target);
    EXPECT_EQ(r.status, c.status) << c.target;
    EXPECT_EQ(r.body, c.body) << c.target;
    EXPECT_EQ(r.header("Content-Type"), "application/json; charset=UTF-8") << c.target;
    ExpectCors(r);
  }
}

TEST_F(ServerSkeleton, FixedAnswersPassTheTokenFilterAndItsRequestLog) {
  for (const char* target : {"/GetVersaoServ", "/TesteConexao"}) {
    EXPECT_EQ(Get(port_, target, {{"token", "abcdefghijklmnop"}}).status, 200) << target;
    EXPECT_NE(server_->logText().find(" | Requisição recebida na porta: " + std::to_string(port_) +
                                      ". IP Client: 127.0.0.1 Método: " + target + " Token: abcd…(16)\n\n"),
              std::string::npos)
        << target;
  }
}

TEST_F(ServerSkeleton, OptionsIsAnsweredBeforeEverythingElse) {
  for (const char* target : {"/Cor", "/TesteConexao", "/no/such/route"}) {
    auto r = Send(port_, HttpRequest{"OPTIONS", target, {{"token", "whatever"}}, ""});
    EXPECT_EQ(r.status, 204) << target;
    EXPECT_TRUE(r.body.empty());
    ExpectCors(r);
  }
}

TEST_F(ServerSkeleton, MalformedJsonIsRefusedOnlyForExactContentType) {
  auto bad = Post(port_, "/TesteConexao", "{");
  EXPECT_EQ(bad.status, 400);
  EXPECT_EQ(bad.body, "Invalid JSON");
  EXPECT_EQ(bad.header("Content-Type"), "text/plain");
  ExpectCors(bad);

  auto empty = Post(port_, "/TesteConexao", "");
  EXPECT_EQ(empty.status, 400);
  EXPECT_EQ(empty.body, "Invalid JSON");

  // With a charset parameter the filter lets the body through; the router then
  // answers (no POST route here), so the malformed body reached the route stage.
  auto passed = Post(port_, "/TesteConexao", "{", "application/json; charset=UTF-8");
  EXPECT_EQ(passed.status, 405);
  EXPECT_EQ(passed.body, R"([{"error":"Method Not Allowed"}])");
  EXPECT_EQ(passed.header("Allow"), "GET");
}

TEST_F(ServerSkeleton, UnknownRouteAnswersTheJsonErrorShape) {
  // A path that matches no route is judged by the token filter as it stands:
  // it contains an exempt text, so the router answers.
  auto r = Get(port_, "/NaoExiste/TesteConexao");
  EXPECT_EQ(r.status, 404);
  EXPECT_EQ(r.body, R"([{"error":"Not Found"}])");
  ExpectCors(r);
}

TEST_F(ServerSkeleton, TokenFilterRefusesWhenTheTokensCannotBeRead) {
  // No database configured: the stored tokens cannot be read.
  for (const char* target : {"/NaoExiste/1", "/Cor"}) {
    auto r = Get(port_, target, {{"token", "whatever"}});
    EXPECT_EQ(r.status, 401) << target;
    EXPECT_EQ(r.body.rfind(R"([{"method-error-400":"N\u00E3o autorizado: )", 0), 0u) << r.body;
    ExpectCors(r);
  }
  EXPECT_NE(server_->logText().find(" | Erro ao validar token: "), std::string::npos);
}

TEST_F(ServerSkeleton, KeepAliveServesSeveralRequestsOnOneConnection) {
  std::string two =
      "GET /TesteConexao HTTP/1.1\r\nHost: x\r\n\r\n"
      "GET /GetVersaoServ HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n";
  std::string raw = SendRaw(port_, two);
  EXPECT_NE(raw.find(R"([{"resultado":"True"}])"), std::string::npos);
  EXPECT_NE(raw.find(R"([{"resultado":"31"}])"), std::string::npos);
}

TEST_F(ServerSkeleton, HostileInputIsAnsweredOrDroppedWithoutHarm) {
  EXPECT_NE(SendRaw(port_, "NOT HTTP AT ALL\r\n\r\n").find(" 400 "), std::string::npos);
  EXPECT_NE(SendRaw(port_, "GET /TesteConexao HTTP/1.1\r\nX: " + std::string(100000, 'a') + "\r\n\r\n").find(" 431 "),
            std::string::npos);
  EXPECT_NE(SendRaw(port_, "POST /Cor HTTP/1.1\r\nContent-Length: 999999999999\r\n\r\n").find(" 413 "),
            std::string::npos);
  // A TLS hello on the plain port is not HTTP.
  std::string hello("\x16\x03\x01\x00\xa5\x01\x00\x00\xa1\x03\x03", 11);
  SendRaw(port_, hello, 2000);
  // A client that stops mid-request holds only its own connection.
  std::thread stalled([] { SendRaw(port_, "POST /Cor HTTP/1.1\r\nContent-Length: 100\r\n\r\nabc", 1500); });
  EXPECT_EQ(Get(port_, "/TesteConexao").status, 200);
  stalled.join();
  EXPECT_EQ(Get(port_, "/TesteConexao").status, 200);
}

TEST_F(ServerSkeleton, LogLinesHaveTimeBarMessageAndAnEmptyLine) {
  const std::string log = server_->logText();
  std::smatch m;
  ASSERT_TRUE(std::regex_search(log, m, std::regex(R"((^|\n\n)\d\d:\d\d:\d\d \| Servidor iniciado na porta \d+\.\n\n)")))
      << log;
  EXPECT_NE(server_->logFile().filename().string().find("NAVROServidorAPL_"), std::string::npos);
}

TEST(ServerLifecycle, MissingIniAppliesDefaultsAndLogsIt) {
  if (!DatabaseFreeSuitesRun()) GTEST_SKIP() << "runs in the Firebird pass only";
  if (::geteuid() != 0 || PortOpen(211)) NAVRO_SKIP_UNLESS_CI("port 211 needs root and must be free");
  ServerProcess server;
  ASSERT_TRUE(server.start(211)) << server.output();
  EXPECT_EQ(Get(211, "/TesteConexao").status, 200);
  EXPECT_EQ(server.stop(), 0);
  EXPECT_NE(server.logText().find(" | ERRO - Arquivo VX.ini não encontrado.\n\n"), std::string::npos);
}

TEST(ServerLifecycle, PortZeroListensOn9000AndStopsCleanly) {
  if (!DatabaseFreeSuitesRun()) GTEST_SKIP() << "runs in the Firebird pass only";
  if (PortOpen(9000)) NAVRO_SKIP_UNLESS_CI("port 9000 is taken");
  ServerProcess server;
  server.writeFile("VX.ini", "[servico2]\nporta=0\n");
  ASSERT_TRUE(server.start(9000)) << server.output();
  EXPECT_EQ(Get(9000, "/TesteConexao").status, 200);
  EXPECT_EQ(server.stop(), 0);
  EXPECT_FALSE(PortOpen(9000));
}

TEST(ServerLifecycle, HttpsPortReplacesThePlainPort) {
  if (!DatabaseFreeSuitesRun()) GTEST_SKIP() << "runs in the Firebird pass only";
  ServerProcess server;
  const int plain = FreePort(), secure = FreePort();
  server.writeFile("VX.ini", "[Servico2]\nPorta=" + std::to_string(plain) + "\nPortaHttps=" + std::to_string(secure) + "\n");
  std::filesystem::create_directories(server.folder() / "Certificado");
  const std::string cmd = "openssl req -x509 -newkey rsa:2048 -nodes -subj /CN=localhost -days 2 -keyout '" +
                          (server.folder() / "Certificado/chave_dominio.key").string() + "' -out '" +
                          (server.folder() / "Certificado/certificado_dominio.crt").string() + "' >/dev/null 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0);
  ASSERT_TRUE(server.start(secure)) << server.output();

  auto r = Send(secure, HttpRequest{"GET", "/TesteConexao", {}, ""}, true);
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(r.tlsVersion, "TLSv1.2");
  EXPECT_EQ(r.body, R"([{"resultado":"True"}])");
  EXPECT_FALSE(PortOpen(plain));
  // Plain HTTP on the TLS port is dropped, and the server carries on.
  EXPECT_EQ(SendRaw(secure, "GET /TesteConexao HTTP/1.1\r\n\r\n", 3000).find("resultado"), std::string::npos);
  EXPECT_EQ(Send(secure, HttpRequest{"GET", "/GetVersaoServ", {}, ""}, true).status, 200);
  EXPECT_EQ(server.stop(), 0);
}

TEST(ServerLifecycle, MissingCertificateIsLoggedAndTlsStaysOn) {
  if (!DatabaseFreeSuitesRun()) GTEST_SKIP() << "runs in the Firebird pass only";
  ServerProcess server;
  const int secure = FreePort();
  server.writeFile("VX.ini", "[Servico2]\nPortaHttps=" + std::to_string(secure) + "\n");
  ASSERT_TRUE(server.start(secure)) << server.output();
  EXPECT_EQ(Send(secure, HttpRequest{"GET", "/TesteConexao", {}, ""}, true).status, 0);
  EXPECT_EQ(server.stop(), 0);
  const std::string log = server.logText();
  EXPECT_NE(log.find("ERRO - certificado_dominio.crt não encontrado."), std::string::npos);
  EXPECT_NE(log.find("ERRO - chave_dominio.key não encontrado."), std::string::npos);
}

}  // namespace
}  // namespace navro::test
