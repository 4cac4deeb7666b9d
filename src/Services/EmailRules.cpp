#include "Services/EmailRules.h"

#include "Utils/Files.h"
#include "Utils/Text.h"

namespace navro::services {

std::optional<std::string> DecodificaCorpoEmail(std::string_view base64) {
  std::optional<std::string> bytes = utils::DecodeBase64(base64);
  if (!bytes) return std::nullopt;
  std::string texto = utils::Latin1ToUtf8(*bytes);
  texto = utils::ReplaceAll(std::move(texto), "\\n", "\r");
  return utils::ReplaceAll(std::move(texto), "\\r", "\n");
}

std::string LinhasDeEnderecos(std::string_view enderecos) {
  return utils::ReplaceAll(std::string(enderecos), ";", "\r");
}

}  // namespace navro::services
