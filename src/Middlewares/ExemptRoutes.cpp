#include "Middlewares/ExemptRoutes.h"

#include "Utils/Ini.h"
#include "Utils/SecretCompare.h"
#include "Utils/Text.h"

namespace navro::middlewares {

std::string ExemptionSubject(const http::Request& req) {
  return utils::UpperCase(req.routePattern.empty() ? req.path : req.routePattern);
}

bool IsExempt(const http::Request& req, std::span<const std::string_view> texts) {
  const std::string subject = ExemptionSubject(req);
  for (std::string_view text : texts)
    if (subject.find(text) != std::string::npos) return true;
  return false;
}

namespace {
bool PresentsConfirmationKey(const http::Request& req) {
  if (!req.headers.contains("chave-confirmacao")) return false;
  const std::string key = utils::LerIni("Servico2", "ChaveConfirmacaoPagamento", "");
  return !key.empty() && utils::SecretEquals(req.header("chave-confirmacao"), key);
}
}  // namespace

bool IsSecurityExempt(const http::Request& req) {
  const std::string subject = ExemptionSubject(req);
  for (std::string_view text : kSecurityExemptTexts) {
    if (subject.find(text) == std::string::npos) continue;
    if (text != kPaymentConfirmationText || PresentsConfirmationKey(req)) return true;
  }
  return false;
}

}  // namespace navro::middlewares
