#include "Middlewares/ExemptRoutes.h"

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

}  // namespace navro::middlewares
