// The pure rules of the customer write: tax number, e-mail, the "codrep"
// entries, required fields and the list's tax-number filter.
#include <gtest/gtest.h>

#include <map>

#include "Services/EntidadeRules.h"

namespace navro::services::entidade {
namespace {

TEST(EntidadeRules, TaxNumberIsNormalisedAndItsLengthGivesTheKind) {
  struct Case {
    const char* input;
    const char* formatado;  // nullptr: refused
    const char* tipo;
  } cases[] = {
      {"12345678000190", "12.345.678/0001-90", "2"},
      {"12.345.678/0001-90", "12.345.678/0001-90", "2"},
      {" 12 345 678 / 0001 - 90 ", "12.345.678/0001-90", "2"},
      {"12345678901", "123.456.789-01", "1"},
      {"123.456.789-01", "123.456.789-01", "1"},
      {"00.000.000/0000-00", "00.000.000/0000-00", "2"},
      {"12ABC678000190", "12.ABC.678/0001-90", "2"},  // letters count like digits
      {"", nullptr, nullptr},
      {"1234567890", nullptr, nullptr},
      {"123456789012", nullptr, nullptr},
      {"123456789012345", nullptr, nullptr},
      {"123_456_789-01", nullptr, nullptr},  // other separators stay and count
  };
  for (const auto& c : cases) {
    auto doc = NormalizarDocumento(c.input);
    if (!c.formatado) {
      EXPECT_FALSE(doc.has_value()) << c.input;
      continue;
    }
    ASSERT_TRUE(doc.has_value()) << c.input;
    EXPECT_EQ(doc->formatado, c.formatado) << c.input;
    EXPECT_EQ(doc->tipo, c.tipo) << c.input;
  }
}

TEST(EntidadeRules, EmailNeedsTextBeforeTheAtAPointAfterItAndALetterOrDigitAtTheEnd) {
  struct Case {
    const char* email;
    bool valid;
  } cases[] = {
      {"a@b.com", true},          {"compras@loja.com.br", true}, {"x.y@sub.b.c9", true},
      {"@b.com", false},          {"a@.com", false},             {"a@b.com.", false},
      {"a@bcom", false},          {"ab.com", false},             {"", false},
      {"a@b.com ", false},        {"a.b@com", false},            // the only point is before the "@"
      {"a@b@c.com", true},        // the first "@" counts
  };
  for (const auto& c : cases) EXPECT_EQ(EmailValido(c.email), c.valid) << c.email;
}

TEST(EntidadeRules, CodRepEntriesFromTheJsonTextWithoutBlanksOrRepeats) {
  using V = std::vector<std::string>;
  struct Case {
    const char* json;
    V entries;
  } cases[] = {
      {R"("000001")", {"000001"}},
      {R"(["01","111.222.333-96"])", {"01", "111.222.333-96"}},
      {R"(["000001", "000002","000001"])", {"000001", "000002"}},
      {R"("000001,000002")", {"000001", "000002"}},
      {"[]", {}},
      {R"([""," "])", {}},
      {R"("")", {}},
      {"7", {"7"}},
      {R"([" 01 ",,"02"])", {"01", "02"}},
  };
  for (const auto& c : cases) EXPECT_EQ(EntradasCodRep(c.json), c.entries) << c.json;

  EXPECT_FALSE(PodeSerCpf("00001"));
  EXPECT_TRUE(PodeSerCpf("000001"));
  EXPECT_TRUE(PodeSerCpf("11122233396"));
}

TEST(EntidadeRules, FirstMissingFieldOfANewCustomerAndNoneForAKnownOne) {
  const std::map<std::string, std::string, std::less<>> complete = {
      {"CEP", "89010-000"},     {"TIPO_ENTIDADE", "C"},        {"ENDERECO", "RUA A"},  {"NUM_END", "1"},
      {"BAIRRO", "CENTRO"},     {"CEP_ENT", "89010-000"},      {"END_ENT", "RUA A"},   {"BAIRRO_ENT", "CENTRO"},
      {"CEP_COB", "89010-000"}, {"END_COB", "RUA A"},          {"BAIRRO_COB", "CENTRO"}, {"COD_PAIS", "1058"},
      {"NOME", "LOJA"},         {"GRUPO", "001"},              {"TELEFONE", "4733221100"},
      {"EMAIL", "a@b.com"},
  };
  struct Case {
    std::vector<std::pair<std::string, std::string>> changes;  // column, new value ("" blanks it)
    const char* message;                                        // nullptr: accepted
  } cases[] = {
      {{}, nullptr},
      {{{"CEP", ""}}, "cep inválido."},
      {{{"CEP", "   "}}, "cep inválido."},
      {{{"CEP_ENT", ""}, {"END_ENT", ""}, {"BAIRRO_ENT", ""}}, "cep_ent inválido."},
      {{{"BAIRRO_COB", ""}, {"NOME", ""}}, "bairro_cob inválido."},  // addresses come first
      {{{"COD_PAIS", ""}}, "cod_pais inválido."},
      {{{"NOME", ""}, {"GRUPO", ""}}, "nome inválido."},
      {{{"GRUPO", ""}}, "grupo inválido."},
      {{{"TELEFONE", ""}, {"EMAIL", ""}}, "telefone inválido."},
      {{{"EMAIL", ""}}, "email inválido."},
      {{{"EMAIL", "sem-arroba.com"}}, "email inválido."},
  };
  for (const auto& c : cases) {
    auto fields = complete;
    for (const auto& [column, value] : c.changes) fields[column] = value;
    const LerCampo campo = [&](std::string_view column) {
      auto it = fields.find(column);
      return it == fields.end() ? std::string() : it->second;
    };
    auto message = CampoObrigatorioFaltando(campo, true);
    if (c.message)
      EXPECT_EQ(message.value_or("(accepted)"), c.message);
    else
      EXPECT_FALSE(message.has_value()) << *message;
    EXPECT_FALSE(CampoObrigatorioFaltando(campo, false).has_value()) << "a known customer is never refused";
  }
}

TEST(EntidadeRules, ListMatchesLongTaxNumbersAsPrefix) {
  struct Case {
    const char* cnpj;
    bool prefix;
  } cases[] = {{"12345678", false}, {"123456789", false}, {"1234567800", true}, {"12.345.678", true}, {"", false}};
  for (const auto& c : cases) EXPECT_EQ(CnpjPorPrefixo(c.cnpj), c.prefix) << c.cnpj;
}

}  // namespace
}  // namespace navro::services::entidade
