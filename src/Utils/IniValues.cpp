#include "Utils/IniValues.h"

#include <cctype>

#include "Utils/Text.h"

namespace navro::utils {

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string KeyOf(std::string_view section, std::string_view key) {
  std::string out;
  out.reserve(section.size() + key.size() + 1);
  for (char c : section) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  out += '\n';
  for (char c : key) out += static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c);
  return out;
}

}  // namespace

IniValues IniValues::Parse(std::string_view raw) {
  const std::string text = ToUtf8FromAnsiIfNeeded(raw);
  IniValues ini;
  bool inSection = false;
  std::string_view section;
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find('\n');
    std::string_view line = TrimView(rest.substr(0, end));
    rest = end == std::string_view::npos ? std::string_view() : rest.substr(end + 1);
    if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);  // byte-order mark
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      const std::size_t close = line.find(']');
      inSection = close != std::string_view::npos;
      if (inSection) section = TrimView(line.substr(1, close - 1));
      continue;
    }
    const std::size_t eq = line.find('=');
    if (!inSection || eq == std::string_view::npos) continue;
    std::string_view v = TrimView(line.substr(eq + 1));
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
      v = v.substr(1, v.size() - 2);
    ini.values_.emplace(KeyOf(section, TrimView(line.substr(0, eq))), std::string(v));
  }
  return ini;
}

const std::string* IniValues::Find(std::string_view section, std::string_view key) const {
  auto it = values_.find(KeyOf(section, key));
  return it == values_.end() ? nullptr : &it->second;
}

}  // namespace navro::utils
