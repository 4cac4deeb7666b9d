// The rules of the customer contact log: channel descriptions and the
// defaults of a new contact.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "Providers/Fields.h"
#include "Services/CRMRules.h"

namespace navro::services::crm {
namespace {

TEST(CRMRules, ChannelDescriptions) {
  struct Case {
    const char* tipo;
    std::optional<std::string> descricao;
  } cases[] = {
      {"0", "Telefone"},      {"1", "E-mail"},        {"2", "Visita"},       {"3", "Outros"},
      {"4", "Correspondência"}, {"5", "Redes Sociais"}, {"6", "App Mensagem"}, {" 2 ", "Visita"},
      {"7", std::nullopt},    {"9", std::nullopt},    {"", std::nullopt},    {"00", std::nullopt},
      {"A", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(DescricaoTipo(c.tipo), c.descricao) << "'" << c.tipo << "'";
}

db::DataSet Header() {
  db::DataSet header;
  auto field = [](const char* name, db::FieldKind kind) {
    db::Field f;
    f.name = name;
    f.kind = kind;
    return f;
  };
  for (const char* name : {"NUMERO", "USUARIO", "USUARIO_DEST", "TP_CONTATO", "TIPO"})
    header.addField(field(name, db::FieldKind::Text));
  header.addField(field("DATA", db::FieldKind::DateTime));
  header.append();
  return header;
}

TEST(CRMRules, NewHeaderDefaultsFillOnlyWhatIsMissing) {
  const db::DateTime now{{2024, 5, 6}, {7, 8, 9, 0}};
  const db::DateTime sent{{2023, 1, 2}, {3, 4, 5, 0}};
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, db::Value>> given;
    std::string usuarioDest, tpContato, tipo;
    db::DateTime data;
  } cases[] = {
      {"nothing given", {{"USUARIO", std::string("ana")}}, "ana", "A", "0", now},
      {"no author either", {}, "", "A", "0", now},
      {"everything given",
       {{"USUARIO", std::string("ana")}, {"USUARIO_DEST", std::string("bia")}, {"TP_CONTATO", std::string("B")},
        {"TIPO", std::string("9")}, {"DATA", sent}},
       "bia", "B", "9", sent},
      // An empty text is a value the body carries.
      {"empty texts", {{"USUARIO", std::string("ana")}, {"USUARIO_DEST", std::string()}, {"TIPO", std::string()}},
       "", "A", "", now},
  };
  for (const auto& c : cases) {
    db::DataSet header = Header();
    for (const auto& [field, value] : c.given) providers::SetFieldValue(header, field, value);
    ApplyNewHeaderDefaults(header, now);
    EXPECT_EQ(providers::FieldText(header, "USUARIO_DEST"), c.usuarioDest) << c.what;
    EXPECT_EQ(providers::FieldText(header, "TP_CONTATO"), c.tpContato) << c.what;
    EXPECT_EQ(providers::FieldText(header, "TIPO"), c.tipo) << c.what;
    EXPECT_EQ(std::get<db::DateTime>(providers::FieldValue(header, "DATA")), c.data) << c.what;
  }
}

}  // namespace
}  // namespace navro::services::crm
