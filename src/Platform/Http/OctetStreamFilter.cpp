#include "Platform/Http/Filters.h"
#include "Utils/Text.h"

namespace navro::http {

// The body of an octet-stream request is already held as raw bytes
// (Request::body), so only the response side has work to do.
Filter OctetStreamFilter() {
  return [](Request&, Response& res, const Next& next) {
    next();
    auto defaultHeaders = [&](const std::string& disposition) {
      if (utils::Trim(res.headers.get("Content-Type")).empty())
        res.headers.set("Content-Type", "application/octet-stream");
      if (!res.headers.contains("Content-Disposition")) res.headers.set("Content-Disposition", disposition);
    };
    if (std::holds_alternative<StreamContent>(res.content)) {
      defaultHeaders("attachment");
    } else if (const auto* file = std::get_if<FileContent>(&res.content)) {
      defaultHeaders(std::string(file->inlineDisposition ? "inline; filename=" : "attachment; filename=") + "\"" +
                     file->name + "\"");
    }
  };
}

}  // namespace navro::http
