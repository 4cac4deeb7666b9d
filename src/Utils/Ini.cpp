#include "Utils/Ini.h"

#include <cctype>
#include <charconv>
#include <fstream>
#include <sstream>

#include "Utils/IniFileCache.h"
#include "Utils/IniSnapshot.h"
#include "Utils/LogTxt.h"
#include "Utils/Paths.h"

namespace navro::utils {
namespace fs = std::filesystem;

namespace {

std::string_view TrimView(std::string_view s) {
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
  while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
  return s;
}

// Never destroyed: a thread still reading settings while the process exits
// must not find them gone.
IniFileCache& VxIni() {
  static auto* file = new IniFileCache(ExecutableFolder(), "VX.ini");
  return *file;
}

// The snapshot of the request this thread runs, if any.
thread_local const TIniSnapshot* currentSnapshot = nullptr;

IniFileCache& ConfiguradorIni() {
  static auto* file = new IniFileCache(ExecutableFolder(), "Configurador\\Config.ini");
  return *file;
}

}  // namespace

std::string ReadSetting(IniFileCache& file, std::string_view section, std::string_view key, std::string_view def,
                        std::string_view missingMessage) {
  try {
    const auto values = file.Current();
    if (!values) {
      GravarLogTxt(missingMessage);
      return "";
    }
    const std::string* value = values->Find(section, key);
    return value ? *value : std::string(def);
  } catch (...) {
    return "";
  }
}

bool ReadIniValue(const fs::path& file, std::string_view section, std::string_view key, std::string& value) {
  std::ifstream in(file, std::ios::binary);
  if (!in) return false;
  std::stringstream text;
  text << in.rdbuf();
  const IniValues values = IniValues::Parse(text.str());
  const std::string* found = values.Find(section, key);
  if (!found) return false;
  value = *found;
  return true;
}

TIniSnapshot::TIniSnapshot() : values_(VxIni().Current()), previous_(currentSnapshot) { currentSnapshot = this; }
TIniSnapshot::~TIniSnapshot() { currentSnapshot = previous_; }

std::shared_ptr<const IniValues> VxIniValues() {
  return currentSnapshot ? currentSnapshot->values_ : VxIni().Current();
}
std::shared_ptr<const IniValues> ConfiguradorIniValues() { return ConfiguradorIni().Current(); }

fs::path VxIniPath() { return VxIni().Path(); }
fs::path ConfiguradorIniPath() { return ConfiguradorIni().Path(); }

std::string LerIni(std::string_view section, std::string_view key, std::string_view def) {
  if (!currentSnapshot) return ReadSetting(VxIni(), section, key, def, "ERRO - Arquivo VX.ini não encontrado.");
  const std::shared_ptr<const IniValues> values = VxIniValues();
  if (!values) {
    GravarLogTxt("ERRO - Arquivo VX.ini não encontrado.");
    return "";
  }
  const std::string* value = values->Find(section, key);
  return value ? *value : std::string(def);
}

std::string LerIniConfigurador(std::string_view section, std::string_view key, std::string_view def) {
  return ReadSetting(ConfiguradorIni(), section, key, def, "ERRO - Arquivo .ini do configurador não encontrado.");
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
