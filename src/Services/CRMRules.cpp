#include "Services/CRMRules.h"

#include <array>
#include <utility>

#include "Providers/Fields.h"
#include "Utils/Text.h"

namespace navro::services::crm {

std::optional<std::string> DescricaoTipo(std::string_view tipo) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 7> kCanais{{
      {"0", "Telefone"},
      {"1", "E-mail"},
      {"2", "Visita"},
      {"3", "Outros"},
      {"4", "Correspondência"},
      {"5", "Redes Sociais"},
      {"6", "App Mensagem"},
  }};
  const std::string code = utils::Trim(tipo);
  for (const auto& [codigo, descricao] : kCanais)
    if (code == codigo) return std::string(descricao);
  return std::nullopt;
}

void ApplyNewHeaderDefaults(db::DataSet& header, const db::DateTime& now) {
  using providers::FieldIsNull;
  using providers::SetFieldValue;
  if (FieldIsNull(header, "USUARIO_DEST"))
    SetFieldValue(header, "USUARIO_DEST", providers::FieldValue(header, "USUARIO"));
  if (FieldIsNull(header, "DATA")) SetFieldValue(header, "DATA", now);
  if (FieldIsNull(header, "TP_CONTATO")) SetFieldValue(header, "TP_CONTATO", std::string("A"));
  if (FieldIsNull(header, "TIPO")) SetFieldValue(header, "TIPO", std::string("0"));
}

}  // namespace navro::services::crm
