// Login, logout, the token and route-permission filters and the rate limit,
// on the real server.
#include <regex>

#include "ServerWithDatabase.h"
#include "Services/Autenticacao.h"
#include "Utils/DateText.h"

namespace navro::test {
namespace {

using Headers = std::vector<std::pair<std::string, std::string>>;
using services::TServiceAutenticacao;

constexpr const char* kSenha = "s3gredo";
constexpr const char* kPermanente = "9d04b7e1c25a6f38e0b1d7c4a9f26e53";
const Headers kGestao = {{"navro-source", "navro-gestao"}};

// The body as canonical JSON text (member order kept), for exact comparisons.
std::string Canonical(const std::string& json) {
  boost::system::error_code ec;
  auto v = boost::json::parse(json, ec);
  return ec ? "not JSON: " + json : boost::json::serialize(v);
}

class SecurityRoutes : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() {
    ServerWithDatabase::SetUpTestSuite();
    // The demo users have no password: give each one "s3gredo" under its name.
    try {
      for (const char* nome : {"DEMO", "VENDEDOR", "GESTOR"})
        Exec("UPDATE ACESSO_USUARIOS SET SENHA = '" +
             TServiceAutenticacao::GerarFBPass(std::string(kSenha) + "!*+;^=?" + nome + "qotmvewcr27hb") +
             "' WHERE NOME = '" + nome + "'");
    } catch (const std::exception&) {
      // No database: SetUp reports why.
    }
  }

 protected:
  static void Exec(const std::string& sql) { connect()->execute(db::Query(sql)); }
  static void SetAccess(const std::string& codigo, const std::string& token, const db::DateTime& when) {
    db::Query q("UPDATE ACESSO_USUARIOS SET TOKEN = :TOKEN, DT_ACESSO = :DT WHERE CODIGO = :CODIGO");
    q.bind("TOKEN", token).bind("DT", when).bind("CODIGO", codigo);
    connect()->execute(q);
  }
  static db::DateTime LongAgo() { return db::DateTime{{2020, 1, 2}, {10, 0, 0, 0}}; }
  static db::DateTime JustNow() { return utils::Now(); }
  static std::string TokenOf(const std::string& codigo) {
    return Scalar("SELECT TOKEN FROM ACESSO_USUARIOS WHERE CODIGO = '" + codigo + "'");
  }

  static HttpResponse Login(const std::string& body, const Headers& headers = {}) {
    return Post(port(), "/Autenticar", body, "application/json", headers);
  }
  static HttpResponse Logout(const std::string& token) {
    return Post(port(), "/Desconectar", boost::json::serialize(boost::json::array{{{"token", token}}}));
  }
  static std::string LoginBody(const std::string& usuario, const std::string& senha, const char* token = nullptr) {
    boost::json::object o{{"usuario", usuario}, {"senha", senha}};
    if (token) o["token"] = token;
    return boost::json::serialize(boost::json::array{o});
  }
  static std::string TokenIn(const HttpResponse& r) {
    auto v = Json(r);
    if (!v.is_array() || v.as_array().empty() || !v.as_array()[0].as_object().contains("token")) return "";
    return std::string(v.as_array()[0].at("token").as_string());
  }
  static HttpResponse GetWith(const std::string& target, const Headers& headers) {
    return Get(port(), target, headers);
  }
  static void ExpectRefused(const HttpResponse& r, const std::string& message, const std::string& what) {
    EXPECT_EQ(r.status, 401) << what;
    EXPECT_EQ(Canonical(r.body), Canonical(boost::json::serialize(boost::json::array{{{"method-error-400", message}}})))
        << what;
  }
  static bool Logged(const std::string& line) {
    return server().logText().find(" | " + line + "\n\n") != std::string::npos;
  }
};

TEST_F(SecurityRoutes, LoginAnswersEveryCase) {
  const std::string ok = R"({"resultado":0,"mensagem":"sucesso na autenticação.",)";
  struct Case {
    std::string body;
    int status;
    std::string answer;
  } cases[] = {
      {LoginBody("  ", "x"), 200, R"([{"resultado":1,"mensagem":"usuario inválido."}])"},
      {LoginBody("", ""), 200, R"([{"resultado":1,"mensagem":"usuario inválido."}])"},
      {LoginBody("DEMO", " \t"), 200, R"([{"resultado":2,"mensagem":"senha inválida."}])"},
      {R"([{"usuario":"DEMO"}])", 200, R"([{"resultado":2,"mensagem":"senha inválida."}])"},
      {LoginBody("NINGUEM", kSenha), 200, R"([{"resultado":1,"mensagem":"usuario inválido."}])"},
      {LoginBody("DEMO", "errada"), 200, R"([{"resultado":2,"mensagem":"senha inválida."}])"},
      {LoginBody("DEMO", kSenha), 200, "[" + ok + R"("usuario":"DEMO","token":""}])"},
      {LoginBody("DEMO", kSenha, "qualquer-coisa"), 200, "[" + ok + R"("usuario":"DEMO","token":"qualquer-coisa"}])"},
      // Found by e-mail (any case): the stored name answers and checks the password.
      {LoginBody("demo@example.com", kSenha), 200, "[" + ok + R"("usuario":"DEMO","token":""}])"},
      {LoginBody("VENDEDOR@EXAMPLE.COM", kSenha), 200, "[" + ok + R"("usuario":"VENDEDOR","token":""}])"},
      // Found by name in another case, but the password is checked with the name as typed.
      {LoginBody("demo", kSenha), 200, R"([{"resultado":2,"mensagem":"senha inválida."}])"},
      // Quotes in the name are data, never SQL.
      {LoginBody("x' OR '1'='1", kSenha), 200, R"([{"resultado":1,"mensagem":"usuario inválido."}])"},
      {R"([{"usuario":"DEMO","senha":"s3gredo"},{"usuario":"x"}])", 200, "[" + ok + R"("usuario":"DEMO","token":""}])"},
      {R"({"usuario":"DEMO"})", 500, R"([{"method-error-500":"O corpo da requisição deve ser um array JSON."}])"},
      {"[]", 500, R"([{"method-error-500":"O primeiro elemento do corpo da requisição deve ser um objeto JSON."}])"},
      {R"(["DEMO"])", 500, R"([{"method-error-500":"O primeiro elemento do corpo da requisição deve ser um objeto JSON."}])"},
      {R"([{"usuario":{"a":1},"senha":"x"}])", 500, R"([{"method-error-500":"O campo usuario deve ser um texto."}])"},
  };
  for (const auto& c : cases) {
    auto r = Login(c.body);
    EXPECT_EQ(r.status, c.status) << c.body;
    EXPECT_EQ(Canonical(r.body), Canonical(c.answer)) << c.body;
  }
  // Nothing was written for clients other than the management client.
  EXPECT_EQ(TokenOf("001"), kDemoToken);
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ACESSO_USUARIOS WHERE CODIGO = '001' AND DT_ACESSO IS NOT NULL"), "0");
}

TEST_F(SecurityRoutes, ManagementClientGetsAnAppTokenAndKeepsItWhileActive) {
  // Without a token: a new app token, stored with the time of the login.
  auto first = Login(LoginBody("GESTOR", kSenha), kGestao);
  ASSERT_EQ(first.status, 200) << first.body;
  const std::string issued = TokenIn(first);
  EXPECT_TRUE(std::regex_match(issued, std::regex("app-[0-9A-F]{28}"))) << issued;
  EXPECT_EQ(TokenOf("003"), issued);
  EXPECT_NE(Scalar("SELECT DT_ACESSO FROM ACESSO_USUARIOS WHERE CODIGO = '003'"), "");

  // Presenting it while active gives it back, and it works with the filters.
  EXPECT_EQ(TokenIn(Login(LoginBody("GESTOR", kSenha, issued.c_str()), kGestao)), issued);
  EXPECT_EQ(GetWith("/Cor/AZ", {{"token", issued}}).status, 200);

  // An app token unused for more than 300 seconds is replaced at login.
  const std::string stale = "app-00000000000000000000000000AA";
  SetAccess("003", stale, LongAgo());
  const std::string replaced = TokenIn(Login(LoginBody("GESTOR", kSenha, stale.c_str()), kGestao));
  EXPECT_NE(replaced, stale);
  EXPECT_TRUE(replaced.starts_with("app-"));
  EXPECT_EQ(TokenOf("003"), replaced);

  // ... but the token filter renews it for the management client.
  SetAccess("003", stale, LongAgo());
  EXPECT_EQ(GetWith("/Cor/AZ", {{"token", stale}, {"navro-source", "navro-gestao"}}).status, 200);
  EXPECT_EQ(TokenIn(Login(LoginBody("GESTOR", kSenha, stale.c_str()), kGestao)), stale);

  // Another user's active app token is never handed over at login.
  SetAccess("003", stale, JustNow());
  const std::string forDemo = TokenIn(Login(LoginBody("DEMO", kSenha, stale.c_str()), kGestao));
  EXPECT_NE(forDemo, stale);
  EXPECT_TRUE(forDemo.starts_with("app-"));
  EXPECT_EQ(TokenOf("001"), forDemo);
  EXPECT_EQ(TokenOf("003"), stale);
  Exec("UPDATE ACESSO_USUARIOS SET TOKEN = 'demo-token-001', DT_ACESSO = NULL WHERE CODIGO = '001'");

  // A user holding the permanent token always gets it, and keeps it at logout.
  SetAccess("003", kPermanente, LongAgo());
  EXPECT_EQ(TokenIn(Login(LoginBody("GESTOR", kSenha), kGestao)), kPermanente);
  EXPECT_EQ(TokenIn(Login(LoginBody("GESTOR", kSenha, kPermanente), kGestao)), kPermanente);
  EXPECT_EQ(TokenIn(Login(LoginBody("GESTOR", kSenha, "app-FFFFFFFFFFFFFFFFFFFFFFFFFFFF"), kGestao)), kPermanente);
  EXPECT_EQ(Logout(kPermanente).status, 200);
  EXPECT_EQ(TokenOf("003"), kPermanente);

  Exec("UPDATE ACESSO_USUARIOS SET TOKEN = NULL, DT_ACESSO = NULL WHERE CODIGO = '003'");
}

TEST_F(SecurityRoutes, LogoutClearsOnlyAppTokens) {
  const std::string success = R"([{"resultado":"Desconectado com sucesso."}])";
  SetAccess("003", "app-0123456789ABCDEF0123456789AB", JustNow());

  auto upper = Logout("APP-0123456789ABCDEF0123456789AB");  // letter case counts
  EXPECT_EQ(Canonical(upper.body), Canonical(success));
  EXPECT_EQ(TokenOf("003"), "app-0123456789ABCDEF0123456789AB");

  auto r = Logout("app-0123456789ABCDEF0123456789AB");
  EXPECT_EQ(r.status, 200);
  EXPECT_EQ(Canonical(r.body), Canonical(success));
  EXPECT_EQ(TokenOf("003"), "");
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM ACESSO_USUARIOS WHERE CODIGO = '003' AND TOKEN IS NULL"), "1");

  EXPECT_EQ(Canonical(Logout(kDemoToken).body), Canonical(success));  // configured tokens stay
  EXPECT_EQ(TokenOf("001"), kDemoToken);
  EXPECT_EQ(Canonical(Logout("app-nobody").body), Canonical(success));

  for (const char* body : {R"([{"token":"  "}])", R"([{}])"}) {
    auto blank = Post(port(), "/Desconectar", body);
    EXPECT_EQ(blank.status, 500) << body;
    EXPECT_EQ(Canonical(blank.body), Canonical(R"([{"method-error-500":"token inválido."}])")) << body;
  }
}

TEST_F(SecurityRoutes, TokenFilterRefusesAndLogsWithoutRevealingTokens) {
  ExpectRefused(GetWith("/Cor", {}), "Token inválido.", "no header");
  EXPECT_TRUE(Logged("Token não informado."));

  ExpectRefused(GetWith("/Cor", {{"token", "segredo-desconhecido"}}), "Token não autorizado.", "unknown token");
  EXPECT_TRUE(Logged("Token não autorizado: segr…(20)"));
  ExpectRefused(GetWith("/Cor", {{"token", ""}}), "Token não autorizado.", "empty token");
  ExpectRefused(GetWith("/Cor", {{"token", std::string(20000, 'x')}}), "Token não autorizado.", "huge token");
  EXPECT_EQ(server().logText().find("segredo-desconhecido"), std::string::npos);

  // The list check ignores letter case; the rights check asks the database,
  // which does not know the token so spelled.
  ExpectRefused(GetWith("/Cor", {{"token", "DEMO-TOKEN-001"}}), "Não autorizado.", "other case");

  // Only the routes themselves are exempt, not values in their parameters.
  EXPECT_EQ(GetWith("/TesteConexao", {}).status, 200);
  EXPECT_EQ(GetWith("/GetVersaoServ", {}).status, 200);
  EXPECT_EQ(Login(LoginBody("DEMO", kSenha)).status, 200);
  ExpectRefused(GetWith("/Cor/VERSAO", {}), "Token inválido.", "/Cor/VERSAO");
  ExpectRefused(GetWith("/Cor/TesteConexao", {{"token", "x"}}), "Token não autorizado.", "/Cor/TesteConexao");

  // With no token stored at all the API refuses everything but the exempt routes.
  Exec("UPDATE ACESSO_USUARIOS SET TOKEN = NULL WHERE CODIGO IN ('001', '002')");
  ExpectRefused(get("/Cor"), "Não autorizado: API requer configuração de token.", "no tokens");
  EXPECT_TRUE(Logged("Erro ao validar token: API requer configuração de token."));
  EXPECT_EQ(GetWith("/TesteConexao", {}).status, 200);
  Exec("UPDATE ACESSO_USUARIOS SET TOKEN = 'demo-token-001' WHERE CODIGO = '001'");
  Exec("UPDATE ACESSO_USUARIOS SET TOKEN = 'demo-token-002' WHERE CODIGO = '002'");
  EXPECT_EQ(get("/Cor").status, 200);
}

TEST_F(SecurityRoutes, RestrictedUserCallsOnlyTheListedRoutes) {
  const Headers vendedor = {{"token", "demo-token-002"}};
  struct Case {
    const char* target;
    bool allowed;
  } cases[] = {
      {"/CorLista", true},   {"/Cor", true},         {"/Cor?cor=AZ", true}, {"/Marca", true},
      {"/Cor/AZ", false},    {"/Marca/001", false},  {"/Grupo", false},     {"/Usuario", false},
      {"/Cor/VERSAO", false}, {"/NaoExiste", false},
  };
  for (const auto& c : cases) {
    auto r = GetWith(c.target, vendedor);
    if (c.allowed)
      EXPECT_NE(r.status, 401) << c.target << " " << r.body;
    else
      ExpectRefused(r, "Não autorizado.", c.target);
  }
  // An unrestricted user may call everything.
  EXPECT_EQ(get("/Cor/AZ").status, 200);
  EXPECT_EQ(get("/NaoExiste").status, 404);
}

TEST_F(SecurityRoutes, RequestLogLineOnlyWithLogConsumoS) {
  const std::regex line(
      "Requisição recebida na porta: " + std::to_string(port()) +
      R"(\. IP Client: (::ffff:)?127\.0\.0\.1 Método: /Cor/000001 Token: demo…\(14\)\n)");
  server().writeFile("VX.ini", VxIniFor(database().params(), port(), "logConsumo=s"));
  EXPECT_EQ(get("/Cor/000001").status, 200);
  EXPECT_FALSE(std::regex_search(server().logText(), line));

  server().writeFile("VX.ini", VxIniFor(database().params(), port(), "logConsumo=S"));
  EXPECT_EQ(get("/Cor/000001").status, 200);
  EXPECT_TRUE(std::regex_search(server().logText(), line)) << server().logText();
  EXPECT_EQ(server().logText().find(kDemoToken), std::string::npos);

  server().writeFile("VX.ini", VxIniFor(database().params(), port()));
}

// A server with LimiteReq=3.
class SecurityRateLimit : public ServerWithDatabase {
 public:
  static void SetUpTestSuite() { StartSuite("LimiteReq=3", ""); }

 protected:
  static HttpResponse From(const std::string& address, const std::string& target = "/Cor/000001",
                           Headers extra = {}) {
    extra.emplace_back("token", kDemoToken);
    extra.emplace_back("x-forwarded-for", address);
    return Get(port(), target, extra);
  }
};

TEST_F(SecurityRateLimit, FourthRequestOfAClientInAWindowIsRefused) {
  for (const char* remaining : {"2", "1", "0"}) {
    auto r = From("10.0.0.1");
    EXPECT_EQ(r.status, 200) << r.body;
    EXPECT_EQ(r.header("X-RateLimit-Limit"), "3");
    EXPECT_EQ(r.header("X-RateLimit-Remaining"), remaining);
    const int reset = std::atoi(r.header("X-RateLimit-Reset").c_str());
    EXPECT_GT(reset, 0);
    EXPECT_LE(reset, 60000);
  }
  auto refused = From("10.0.0.1");
  EXPECT_EQ(refused.status, 429);
  EXPECT_EQ(refused.header("Retry-After"), "60000");
  EXPECT_EQ(refused.header("X-RateLimit-Remaining"), "0");
  EXPECT_EQ(Canonical(refused.body),
            Canonical(R"([{"error":"Limite de requisições excedido. Tente novamente mais tarde."}])"));
  EXPECT_EQ(refused.header("Access-Control-Allow-Origin"), "*");

  // The management client and exempt routes are not counted and not marked.
  for (int i = 0; i < 4; ++i) {
    auto gestao = From("10.0.0.1", "/Cor/000001", {{"navro-source", "navro-gestao"}});
    EXPECT_EQ(gestao.status, 200);
    EXPECT_FALSE(gestao.hasHeader("X-RateLimit-Limit"));
    auto exempt = From("10.0.0.2", "/TesteConexao");
    EXPECT_EQ(exempt.status, 200);
    EXPECT_FALSE(exempt.hasHeader("X-RateLimit-Remaining"));
  }

  // Clients behind the same (loopback) proxy are counted apart; requests the
  // token filter refuses still count.
  EXPECT_EQ(From("10.0.0.2").header("X-RateLimit-Remaining"), "2");
  auto noToken = Get(port(), "/Cor", {{"x-forwarded-for", "10.0.0.3"}});
  EXPECT_EQ(noToken.status, 401);
  EXPECT_EQ(noToken.header("X-RateLimit-Remaining"), "2");
  EXPECT_EQ(From("10.0.0.3").header("X-RateLimit-Remaining"), "1");
}

}  // namespace
}  // namespace navro::test
