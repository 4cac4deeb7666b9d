/*
 * These are string checks for the customer write and the customer list. Each function reads only
 * its arguments, queries no database and keeps no state, so the service may call them in any
 * order. NormalizarDocumento and EntradasCodRep strip separator characters before deciding.
 * CampoObrigatorioFaltando walks its fixed table before asking EmailValido.
 */
#include "Services/EntidadeRules.h"

#include <algorithm>
#include <cctype>

#include "Utils/Formatters.h"
#include "Utils/Text.h"

namespace navro::services::entidade {

std::optional<Documento> NormalizarDocumento(std::string_view cnpj) {
  std::string bare;
  for (char c : cnpj)
    if (c != '.' && c != '-' && c != '/' && c != ' ') bare += c;
  // "123.456.789-01" strips to 11 characters and gets type "1". Lengths of 13 or 15 give nullopt.
  if (bare.size() != 11 && bare.size() != 14) return std::nullopt;
  return Documento{utils::FormatarCNPJ(bare), bare.size() == 11 ? "1" : "2"};
}

bool EmailValido(std::string_view email) {
  const std::size_t at = email.find('@');
  // This also rejects the empty address, so back() below never runs on it.
  if (at == std::string_view::npos || at == 0) return false;
  if (!std::isalnum(static_cast<unsigned char>(email.back()))) return false;
  const std::size_t dot = email.find('.', at + 1);
  return dot != std::string_view::npos && dot > at + 1;
}

std::vector<std::string> EntradasCodRep(std::string_view jsonText) {
  std::string text;
  for (char c : jsonText)
    if (c != '[' && c != ']' && c != '"') text += c;
  std::vector<std::string> entries;
  std::size_t from = 0;
  // Using <= reads the piece after the last comma as well. "01,,02" gives "01", a blank piece that
  // is dropped, and "02". The input "" yields one blank piece and so no entries.
  while (from <= text.size()) {
    std::size_t comma = text.find(',', from);
    if (comma == std::string::npos) comma = text.size();
    std::string entry = utils::Trim(std::string_view(text).substr(from, comma - from));
    if (!entry.empty() && std::find(entries.begin(), entries.end(), entry) == entries.end())
      entries.push_back(std::move(entry));
    from = comma + 1;
  }
  return entries;
}

bool PodeSerCpf(std::string_view entry) { return entry.size() > 5; }

std::optional<std::string> CampoObrigatorioFaltando(const LerCampo& campo, bool clienteNovo) {
  if (!clienteNovo) return std::nullopt;
  static const std::pair<const char*, const char*> kObrigatorios[] = {
      {"CEP", "cep inválido."},
      {"TIPO_ENTIDADE", "tipo_entidade inválido."},
      {"ENDERECO", "endereco inválido."},
      {"NUM_END", "num_end inválido."},
      {"BAIRRO", "bairro inválido."},
      {"CEP_ENT", "cep_ent inválido."},
      {"END_ENT", "end_ent inválido."},
      {"BAIRRO_ENT", "bairro_ent inválido."},
      {"CEP_COB", "cep_cob inválido."},
      {"END_COB", "end_cob inválido."},
      {"BAIRRO_COB", "bairro_cob inválido."},
      {"COD_PAIS", "cod_pais inválido."},
      {"NOME", "nome inválido."},
      {"GRUPO", "grupo inválido."},
      {"TELEFONE", "telefone inválido."},
      {"EMAIL", "email inválido."},
  };
  for (const auto& [column, message] : kObrigatorios)
    if (utils::Trim(campo(column)).empty()) return message;
  // A non-blank EMAIL can still fail here on its form.
  if (!EmailValido(campo("EMAIL"))) return "email inválido.";
  return std::nullopt;
}

bool CnpjPorPrefixo(std::string_view cnpj) { return cnpj.size() >= 10; }

}  // namespace navro::services::entidade
