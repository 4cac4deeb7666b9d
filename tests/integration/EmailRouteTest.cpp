// The e-mail outbox on the real databases: POST /Email on the server, and the
// TVXEmail component through TVXDatabase on the same database.
#include <filesystem>
#include <fstream>
#include <memory>
#include <thread>

#include <unistd.h>

#include "Components/VXDatabase.h"
#include "Components/VXEmail.h"
#include "ServerWithDatabase.h"
#include "Utils/Files.h"

namespace navro::test {
namespace {

namespace fs = std::filesystem;
using components::TVXDatabase;
using components::TVXEmail;

std::string EmailBody(const std::string& usuario, const std::string& assunto, const std::string& destino,
                      const std::string& corpo, const char* cc = nullptr) {
  boost::json::object m{{"usuario", usuario}, {"assunto", assunto}, {"destino", destino},
                        {"corpo", utils::EncodeBase64(corpo)}};
  if (cc) m["cc"] = cc;
  return boost::json::serialize(boost::json::array{m});
}

class EmailOutbox : public ServerWithDatabase {
 protected:
  // The columns of the messages with subject `assunto` ("" when none).
  static std::string Stored(const std::string& columns, const std::string& assunto) {
    return Rows("SELECT " + columns + " FROM EMAILS WHERE DSASSUNTO = '" + assunto + "' ORDER BY NUM_EMAIL");
  }
  static void Execute(const std::string& sql) { connect()->execute(db::Query(sql)); }
};

class EmailRoutes : public EmailOutbox {};

TEST_F(EmailRoutes, QueuesTheMessageWithLinesAndDecodedBody) {
  auto r = post("/Email", EmailBody("001", "rota principal", "a@x.com;b@x.com", "Ol\xE1\\nmundo\\r!", "c@x.com;d@x.com"));
  ASSERT_EQ(r.status, 200) << r.body;
  EXPECT_EQ(r.body, R"([{"resultado":"Email gravado com sucesso."}])");
  EXPECT_EQ(Stored("CODUSUARIO, DSDESTINOS, DSCC, DSCORPO, IDSTATUS", "rota principal"),
            "001|a@x.com\rb@x.com|c@x.com\rd@x.com|Ol\xC3\xA1\rmundo\n!|0\n");
  const std::string numero = Stored("NUM_EMAIL", "rota principal");
  EXPECT_EQ(numero.size(), 17u) << numero;  // 16 digits and the line end
  EXPECT_EQ(numero.find_first_not_of("0123456789\n"), std::string::npos) << numero;
  EXPECT_NE(Stored("DTCRIACAO", "rota principal"), "\n");

  // Without "cc" there are no copies; the user may be named by login name.
  ASSERT_EQ(post("/Email", EmailBody("GESTOR", "por nome", "e@x.com", "")).status, 200);
  EXPECT_EQ(Stored("CODUSUARIO, COALESCE(DSCC, ''), COALESCE(DSCORPO, '')", "por nome"), "003||\n");
}

TEST_F(EmailRoutes, RefusesWhatItCannotRead) {
  const std::string ok = utils::EncodeBase64("x");
  struct Case {
    std::string body;
    std::string error;
  } cases[] = {
      {R"([{"assunto":"s","destino":"a@x.com","corpo":"eA=="}])", "usuario inválido."},
      {R"([{"usuario":1,"assunto":"s","destino":"a@x.com","corpo":"eA=="}])", "usuario inválido."},
      {R"([{"usuario":"001","destino":"a@x.com","corpo":"eA=="}])", "assunto inválido."},
      {R"([{"usuario":"001","assunto":"s","corpo":"eA=="}])", "destino inválido."},
      {R"([{"usuario":"001","assunto":"s","destino":null,"corpo":"eA=="}])", "destino inválido."},
      {R"([{"usuario":"001","assunto":"s","destino":"a@x.com"}])", "corpo inválido."},
      {R"([{"usuario":"001","assunto":"s","destino":"a@x.com","corpo":"%%%"}])", "corpo inválido."},
      {R"([{"usuario":"999","assunto":"s","destino":"a@x.com","corpo":"eA=="}])", "usuario inválido."},
      {R"([{"usuario":"demo","assunto":"s","destino":"a@x.com","corpo":"eA=="}])", "usuario inválido."},
      {R"([{"usuario":"' OR '1'='1","assunto":"s","destino":"a@x.com","corpo":"eA=="}])", "usuario inválido."},
      {R"([])", "usuario inválido."},
      {R"(["texto"])", "usuario inválido."},
  };
  const std::string before = Scalar("SELECT COUNT(*) FROM EMAILS");
  for (const auto& c : cases) {
    auto r = post("/Email", c.body);
    EXPECT_EQ(r.status, 400) << c.body;
    EXPECT_EQ(ErrorOf(r), "Não foi possível processar email: " + c.error) << c.body;
  }
  EXPECT_EQ(Scalar("SELECT COUNT(*) FROM EMAILS"), before);
}

TEST_F(EmailRoutes, ConcurrentMessagesAllGetTheirOwnNumber) {
  constexpr int kThreads = 4, kPerThread = 5;
  std::vector<std::string> failures(kThreads);
  std::vector<std::thread> senders;
  for (int t = 0; t < kThreads; ++t)
    senders.emplace_back([&, t] {
      for (int i = 0; i < kPerThread; ++i) {
        auto r = post("/Email", EmailBody("001", "concorrente", "a@x.com", "x"));
        if (r.status != 200) failures[t] += r.body + "\n";
      }
    });
  for (auto& s : senders) s.join();
  for (const auto& f : failures) EXPECT_EQ(f, "");
  EXPECT_EQ(Scalar("SELECT COUNT(DISTINCT NUM_EMAIL) FROM EMAILS WHERE DSASSUNTO = 'concorrente'"),
            std::to_string(kThreads * kPerThread));
}

// TVXEmail on its own connection to the suite's database.
class VXEmail : public EmailOutbox {
 protected:
  void SetUp() override {
    EmailOutbox::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    const db::ConnectionParams& p = database().params();
    vx_ = std::make_unique<TVXDatabase>(db::DialectName(p.dialect));
    vx_->HostName = p.host;
    vx_->Database = p.database;
    vx_->User = p.user;
    vx_->Password = p.password;
    vx_->Port = p.port;
    vx_->SetConnected(true);
    base_ = fs::temp_directory_path() / ("navro-email-" + std::to_string(::getpid()) + "-" +
                                         ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(base_);
    fs::create_directories(base_ / "origem" / "outra");
    Write(base_ / "origem" / "pedido.pdf", "%PDF pedido");
    Write(base_ / "origem" / "nota.txt", "nota");
    Write(base_ / "origem" / "outra" / "pedido.pdf", "outro");
  }
  void TearDown() override {
    vx_.reset();
    std::error_code ec;
    fs::remove_all(base_, ec);
  }
  static void Write(const fs::path& file, const std::string& text) { std::ofstream(file, std::ios::binary) << text; }
  // A message of user 001 that passes every check.
  TVXEmail Message(const std::string& assunto) {
    TVXEmail e;
    e.Automatico = true;
    e.Database = vx_.get();
    e.CodUsuario = "001";
    e.EMailDestinos = {"cliente@example.com"};
    e.Assunto = assunto;
    e.Corpo = {"Linha 1", "Linha 2"};
    e.PastaAnexos = (base_ / "anexos" / "").string();
    fs::create_directories(e.PastaAnexos);
    return e;
  }
  fs::path Origem(const char* name) const { return base_ / "origem" / name; }
  fs::path Emails() const { return base_ / "anexos" / "EMails"; }
  std::unique_ptr<TVXDatabase> vx_;
  fs::path base_;
};

TEST_F(VXEmail, ValidationStopsAtTheFirstProblemAndQueuesNothing) {
  Execute("INSERT INTO ACESSO_USUARIOS (CODIGO, NOME, EMAIL, SENHA_EMAIL) VALUES ('090', 'SEM EMAIL', NULL, 'segredo-090')");
  struct Case {
    const char* name;
    std::function<void(TVXEmail&)> change;
    std::string mensagem;
  } cases[] = {
      {"no database", [](TVXEmail& e) { e.Database = nullptr; }, "Base de dados não definida"},
      {"no user", [](TVXEmail& e) { e.CodUsuario = " "; }, "Código do Usuário não informado"},
      {"unknown user", [](TVXEmail& e) { e.CodUsuario = "999"; }, "Não encontrou dados do E-Mail"},
      {"no sender address", [](TVXEmail& e) { e.CodUsuario = "090"; }, "E-mail do Usuário não cadastrado"},
      {"no recipient", [](TVXEmail& e) { e.EMailDestinos.clear(); }, "E-mail do destinatário não informado"},
      {"bad recipient", [](TVXEmail& e) { e.EMailDestinos = {"a@x.com", "b@localhost"}; },
       "E-mail do destinatário incorreto: b@localhost"},
      {"split recipient", [](TVXEmail& e) { e.EMailDestinos = {"a@x.com; jo/ao@x.com"}; },
       "E-mail do destinatário incorreto: jo/ao@x.com"},
      {"bad copy", [](TVXEmail& e) { e.EMailCC = {"c@x..com"}; }, "E-mail da Cópia Oculta incorreto: c@x..com"},
      {"no subject", [](TVXEmail& e) { e.Assunto = "  "; }, "E-mail sem Assunto"},
  };
  for (const auto& c : cases) {
    TVXEmail e = Message("invalida");
    c.change(e);
    EXPECT_FALSE(e.ValidaEnvioEMail()) << c.name;
    EXPECT_EQ(e.MensagemErro(), c.mensagem) << c.name;
    EXPECT_FALSE(e.SalvaEMail()) << c.name;
    EXPECT_EQ(e.MensagemErro(), c.mensagem) << c.name;
  }
  EXPECT_EQ(Stored("NUM_EMAIL", "invalida"), "");
}

TEST_F(VXEmail, LoadsTheSenderAndQueuesAMessageWithoutAttachments) {
  TVXEmail e = Message("sem anexos");
  e.EMailDestinos = {" a@x.com;b@x.com ", "c@x.com"};
  e.EMailCC = {"\"Maria Souza\"@example.com"};
  ASSERT_TRUE(e.SalvaEMail()) << e.MensagemErro();
  EXPECT_EQ(e.MensagemErro(), "");
  EXPECT_EQ(e.Remetente().EmailUsuario, "demo@example.com");
  EXPECT_EQ(e.Remetente().Servidor, "smtp.example.com");
  EXPECT_EQ(e.Remetente().Porta, 587);
  EXPECT_EQ(e.Remetente().IdAutenticacao, 'S');
  EXPECT_EQ(e.Remetente().IdSeguro, 'S');
  EXPECT_EQ(Stored("NUM_EMAIL, CODUSUARIO, DSDESTINOS, DSCC, DSCORPO, COALESCE(DSANEXOS, ''), IDSTATUS", "sem anexos"),
            e.CodEMail() + "|001|a@x.com\rc@x.com\rb@x.com|\"Maria Souza\"@example.com|Linha 1\rLinha 2||0\n");
  EXPECT_FALSE(fs::exists(Emails()));
}

TEST_F(VXEmail, AttachmentsAreCopiedIntoTheMessageFolderBeforeTheMessageIsComplete) {
  TVXEmail e = Message("com anexos");
  e.Anexo = {Origem("pedido.pdf").string(), Origem("nota.txt").string()};
  ASSERT_TRUE(e.SalvaEMail()) << e.MensagemErro();
  EXPECT_EQ(Stored("DSANEXOS, IDSTATUS", "com anexos"), e.Anexo[0] + "\r" + e.Anexo[1] + "|0\n");
  const fs::path pasta = Emails() / ("E" + e.CodEMail());
  EXPECT_EQ(fs::file_size(pasta / "pedido.pdf"), fs::file_size(Origem("pedido.pdf")));
  EXPECT_EQ(fs::file_size(pasta / "nota.txt"), 4u);

  // The attachment list read back from that folder, and the sources deleted.
  TVXEmail lidos = Message("lidos");
  lidos.IdEMail = e.CodEMail();
  lidos.CarregaAnexosPath({"*"});
  EXPECT_EQ(lidos.Anexo, (TVXEmail::Lista{(pasta / "nota.txt").string(), (pasta / "pedido.pdf").string()}));
  std::string origem;
  EXPECT_TRUE(e.ApagaAnexos(origem));
  EXPECT_EQ(origem, (base_ / "origem").string());
  EXPECT_FALSE(fs::exists(Origem("pedido.pdf")));
  EXPECT_FALSE(e.ApagaAnexos(origem));  // already gone
}

TEST_F(VXEmail, AFailedAttachmentLeavesNeitherRowNorFiles) {
  struct Case {
    const char* name;
    std::function<void(TVXEmail&)> change;
    std::string mensagem;
  } cases[] = {
      {"missing second file",
       [this](TVXEmail& e) { e.Anexo = {Origem("pedido.pdf").string(), Origem("falta.pdf").string()}; },
       "Arquivo para Anexo não encontrado: " + Origem("falta.pdf").string()},
      {"same file name twice",
       [this](TVXEmail& e) { e.Anexo = {Origem("pedido.pdf").string(), (base_ / "origem" / "outra" / "pedido.pdf").string()}; },
       "Não foi possível copiar o anexo: " + (base_ / "origem" / "outra" / "pedido.pdf").string()},
      {"a folder as attachment", [this](TVXEmail& e) { e.Anexo = {(base_ / "origem" / "outra").string()}; },
       "Arquivo para Anexo não encontrado: " + (base_ / "origem" / "outra").string()},
      {"no base folder",
       [this](TVXEmail& e) {
         e.PastaAnexos = (base_ / "nao-existe" / "").string();
         e.Anexo = {Origem("pedido.pdf").string()};
       },
       "Diretório do sistema não encontrado"},
  };
  for (const auto& c : cases) {
    TVXEmail e = Message("anexo falho");
    c.change(e);
    EXPECT_FALSE(e.SalvaEMail()) << c.name;
    EXPECT_EQ(e.MensagemErro(), c.mensagem) << c.name;
    EXPECT_EQ(Stored("NUM_EMAIL", "anexo falho"), "") << c.name;
    EXPECT_TRUE(!fs::exists(Emails()) || fs::is_empty(Emails())) << c.name;
  }
  EXPECT_TRUE(fs::exists(Origem("pedido.pdf")));
}

TEST_F(VXEmail, AttachmentFolderNameIsJoinedToABaseWithoutSeparator) {
  TVXEmail e = Message("pasta colada");
  e.PastaAnexos = (base_ / "anexos").string();  // no trailing separator
  e.Anexo = {Origem("nota.txt").string()};
  ASSERT_TRUE(e.SalvaEMail()) << e.MensagemErro();
  EXPECT_TRUE(fs::exists(base_ / "anexosEMails" / ("E" + e.CodEMail()) / "nota.txt"));
}

TEST_F(VXEmail, ATakenNumberIsSkipped) {
  const utils::DateTime agora{{2031, 5, 6}, {7, 8, 9}};
  Execute("INSERT INTO EMAILS (NUM_EMAIL, DSASSUNTO, IDSTATUS) VALUES ('3105060708090000', 'ocupado', 0)");
  TVXEmail e = Message("numero seguinte");
  e.SetRelogio({[&] { return agora; }, [] {}});
  ASSERT_TRUE(e.SalvaEMail()) << e.MensagemErro();
  EXPECT_EQ(e.CodEMail(), "3105060708090001");
  TVXEmail outra = Message("numero seguinte");
  outra.SetRelogio({[&] { return agora; }, [] {}});
  ASSERT_TRUE(outra.SalvaEMail()) << outra.MensagemErro();
  EXPECT_EQ(outra.CodEMail(), "3105060708090002");
}

}  // namespace
}  // namespace navro::test
