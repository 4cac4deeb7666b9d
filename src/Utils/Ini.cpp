#include "Utils/Ini.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "Utils/LogTxt.h"
#include "Utils/Paths.h"
#include "Utils/Text.h"

namespace navro::utils {
namespace fs = std::filesystem;

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

std::string ReadFromExisting(const fs::path& file, std::string_view section, std::string_view key,
                             std::string_view def, const char* missingMessage) {
  std::error_code ec;
  if (!fs::is_regular_file(file, ec)) {
    GravarLogTxt(missingMessage);
    return "";
  }
  std::string value;
  try {
    if (ReadIniValue(file, section, key, value)) return value;
    return std::string(def);
  } catch (...) {
    return "";
  }
}

}  // namespace

bool ReadIniValue(const fs::path& file, std::string_view section, std::string_view key, std::string& value) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream buffer;
  buffer << in.rdbuf();
  // Files written on Windows are in the ANSI code page; everything inside the
  // server is UTF-8.
  const std::string text = ToUtf8FromAnsiIfNeeded(buffer.str());

  bool inSection = false;
  std::istringstream lines(text);
  std::string raw;
  while (std::getline(lines, raw)) {
    std::string_view line = TrimView(raw);
    if (line.size() >= 3 && static_cast<unsigned char>(line[0]) == 0xEF) line.remove_prefix(3);  // BOM
    if (line.empty() || line.front() == ';' || line.front() == '#') continue;
    if (line.front() == '[') {
      auto close = line.find(']');
      inSection = close != std::string_view::npos && EqualsNoCase(TrimView(line.substr(1, close - 1)), section);
      continue;
    }
    if (!inSection) continue;
    auto eq = line.find('=');
    if (eq == std::string_view::npos || !EqualsNoCase(TrimView(line.substr(0, eq)), key)) continue;
    std::string_view v = TrimView(line.substr(eq + 1));
    if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
      v = v.substr(1, v.size() - 2);
    value.assign(v);
    return true;
  }
  return false;
}

fs::path VxIniPath() { return FindCaseInsensitive(ExecutableFolder(), "VX.ini"); }
fs::path ConfiguradorIniPath() { return FindCaseInsensitive(ExecutableFolder(), "Configurador\\Config.ini"); }

std::string LerIni(std::string_view section, std::string_view key, std::string_view def) {
  return ReadFromExisting(VxIniPath(), section, key, def, "ERRO - Arquivo VX.ini não encontrado.");
}

std::string LerIniConfigurador(std::string_view section, std::string_view key, std::string_view def) {
  return ReadFromExisting(ConfiguradorIniPath(), section, key, def,
                          "ERRO - Arquivo .ini do configurador não encontrado.");
}

int IniToInt(std::string_view text, int def) {
  text = TrimView(text);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int v = 0;
  auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (text.empty() || ec != std::errc() || ptr != text.data() + text.size()) return def;
  return v;
}

}  // namespace navro::utils
