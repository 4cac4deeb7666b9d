// The pure rules of the e-mail outbox: the address rule, message numbers and
// their retries, address lists and the body decoding of POST /Email.
#include <gtest/gtest.h>

#include <vector>
#include <stdexcept>

#include "Components/EmailAddress.h"
#include "Components/EmailNumber.h"
#include "Components/VXEmail.h"
#include "Platform/Db/Connection.h"
#include "Services/EmailRules.h"
#include "Utils/Files.h"

namespace navro::components {
namespace {

TEST(EmailRules, AddressRule) {
  struct Case {
    std::string endereco;
    bool valido;
  } cases[] = {
      {"joao@example.com", true},
      {"joao.silva@mail.example.com.br", true},
      {"a@b.c", true},
      {"\"joao silva\"@example.com", true},          // quoted local part with a space
      {"\"a\\\"b\"@example.com", true},              // escaped quote inside quotes
      {"\"a\".b@example.com", true},                 // quoted atom, then a dot
      {"!#$%&'*+-=?^_`{|}~@example.com", true},      // every symbol atom character
      {"jos\xC3\xA9@example.com", true},             // high-bit atom characters (UTF-8 é)
      {"a@my-host.example.com", true},
      {"a@my--host.example.com", true},              // hyphens run on inside a label
      {"a@1example.com", true},
      {"", false},
      {"joao@localhost", false},                     // no dot in the domain
      {"jo/ao@example.com", false},                  // slash
      {"joao..silva@example.com", false},            // two dots
      {"joao@example..com", false},
      {".joao@example.com", false},
      {"joao.@example.com", false},
      {"joao@-example.com", false},                  // label starting with a hyphen
      {"joao@example-.com", false},                  // label ending with a hyphen
      {"joao@example.com.", false},
      {"joao@example.com ", false},                  // callers trim first
      {"joao silva@example.com", false},
      {"joao", false},
      {"@example.com", false},
      {"joao@", false},
      {"joao@@example.com", false},
      {"joao@exa_mple.com", false},
      {"joao@ex\xC3\xA1mple.com", false},            // domain letters are ASCII only
      {"\"joao\rsilva\"@example.com", false},        // CR inside quotes
      {"\"joao\"x@example.com", false},
      {"\"joao@example.com", false},                 // quote never closed
      {"a;b@example.com", false},
  };
  for (const auto& c : cases) EXPECT_EQ(EnderecoEmailValido(c.endereco), c.valido) << "[" << c.endereco << "]";
}

TEST(EmailRules, CandidateNumbers) {
  const utils::DateTime agora{{2024, 3, 7}, {9, 5, 1, 999}};
  struct Case {
    int contador;
    const char* numero;
  } cases[] = {
      {0, "2403070905010000"},
      {42, "2403070905010042"},
      {9999, "2403070905019999"},
      {10000, "24030709050110000"},
  };
  for (const auto& c : cases) EXPECT_EQ(CandidatoNumEmail(agora, c.contador), c.numero) << c.contador;
  EXPECT_EQ(CandidatoNumEmail({{2000, 12, 31}, {23, 59, 59}}, 1), "0012312359590001");
}

TEST(EmailRules, TakenNumbersMoveTheCounterAndPast9999EachTryWaitsASecond) {
  utils::DateTime agora{{2024, 3, 7}, {9, 5, 1}};
  int esperas = 0;
  RelogioEmail relogio{[&] { return agora; }, [&] {
                         ++esperas;
                         agora.time.second += 1;
                       }};
  // Ten thousand messages queued within the second hold counters 0000..9999:
  // the writer runs through them, waits once and goes on with five digits.
  std::vector<std::string> tentados;
  auto gravar = [&](const std::string& n) {
    tentados.push_back(n);
    if (n == "2403070905019999") EXPECT_EQ(esperas, 0);
    return n.size() > 16;
  };
  EXPECT_EQ(GravarComNovoNumero(gravar, relogio), "24030709050210000");
  EXPECT_EQ(tentados.size(), 10001u);
  EXPECT_EQ(esperas, 1);
}

TEST(EmailRules, OnlyDuplicateKeysAreRetried) {
  int tentativas = 0;
  RelogioEmail relogio{[] { return utils::DateTime{{2024, 1, 2}, {3, 4, 5}}; }, [] {}};
  EXPECT_EQ(GravarComNovoNumero([&](const std::string&) { return ++tentativas == 3; }, relogio), "2401020304050002");
  EXPECT_THROW(GravarComNovoNumero([](const std::string&) -> bool { throw std::runtime_error("disco cheio"); },
                                   relogio),
               std::runtime_error);

  struct Case {
    db::DbError erro;
    bool duplicada;
  } cases[] = {
      {db::DbError("x", false, true), true},
      {db::DbError("violation of PRIMARY or UNIQUE KEY constraint \"INTEG_1\" on table \"EMAILS\""), true},
      {db::DbError("ORA-00001: unique constraint (ERP.PK_EMAILS) violated"), true},
      {db::DbError("string right truncation"), false},
  };
  for (const auto& c : cases) EXPECT_EQ(ChaveDuplicada(c.erro), c.duplicada) << c.erro.what();
}

TEST(EmailRules, AddressListsSplitAtSemicolonsAtTheEnd) {
  struct Case {
    TVXEmail::Lista entrada, saida;
  } cases[] = {
      {{}, {}},
      {{"a@x.com"}, {"a@x.com"}},
      {{" a@x.com;b@x.com ", "c@x.com"}, {"a@x.com", "c@x.com", "b@x.com"}},
      {{"a@x.com;b@x.com;c@x.com"}, {"a@x.com", "b@x.com", "c@x.com"}},
      {{"a@x.com;"}, {"a@x.com", ""}},  // an empty part stays and is refused as an address
  };
  for (const auto& c : cases) EXPECT_EQ(NormalizaEnderecos(c.entrada), c.saida);
}

TEST(EmailRules, BodyDecodingAndAddressLines) {
  struct Case {
    std::string texto;  // before Base64
    std::string corpo;
  } cases[] = {
      {"Ol\xE1 mundo", "Ol\xC3\xA1 mundo"},          // Latin-1 byte to UTF-8
      {"a\\nb", "a\rb"},                             // backslash n: CR
      {"a\\rb", "a\nb"},                             // backslash r: LF
      {"a\\\\nb", "a\\\rb"},
      {"linha\\r\\n", "linha\n\r"},
      {"", ""},
      {std::string("\0\xFF", 2), std::string("\0\xC3\xBF", 3)},
  };
  for (const auto& c : cases)
    EXPECT_EQ(services::DecodificaCorpoEmail(utils::EncodeBase64(c.texto)), c.corpo) << c.texto;
  EXPECT_EQ(services::DecodificaCorpoEmail("não é base64"), std::nullopt);

  EXPECT_EQ(services::LinhasDeEnderecos("a@x.com;b@x.com"), "a@x.com\rb@x.com");
  EXPECT_EQ(services::LinhasDeEnderecos(""), "");
}

}  // namespace
}  // namespace navro::components
