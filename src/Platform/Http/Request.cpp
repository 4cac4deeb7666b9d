#include "Platform/Http/Request.h"

#include "Utils/Text.h"

namespace navro::http {

namespace {
const std::string kEmpty;
}

const std::string& NameValueList::get(std::string_view name) const {
  for (const auto& [n, v] : items_)
    if (utils::EqualsNoCase(n, name)) return v;
  return kEmpty;
}

bool NameValueList::contains(std::string_view name) const {
  for (const auto& item : items_)
    if (utils::EqualsNoCase(item.first, name)) return true;
  return false;
}

void NameValueList::set(std::string_view name, std::string value) {
  for (auto& [n, v] : items_)
    if (utils::EqualsNoCase(n, name)) {
      v = std::move(value);
      return;
    }
  items_.emplace_back(std::string(name), std::move(value));
}

std::string Request::bodyText() const {
  const std::string contentType = utils::UpperCase(header("Content-Type"));
  if (contentType.find("ISO-8859-1") != std::string::npos || contentType.find("ANSI") != std::string::npos)
    return utils::Latin1ToUtf8(body);
  if (contentType.find("ASCII") != std::string::npos) {
    std::string out = body;
    for (char& c : out)
      if (static_cast<unsigned char>(c) > 127) c = '?';
    return out;
  }
  return body;
}

}  // namespace navro::http
