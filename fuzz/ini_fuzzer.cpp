// The text of an ini file, parsed and looked up as the configuration readers do.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "Utils/Ini.h"
#include "Utils/IniValues.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const auto ini = navro::utils::IniValues::Parse(text);
  for (std::string_view key : {"Porta", "Driver", "Database", ""}) {
    for (std::string_view section : {"Servico2", "Conexao", ""}) {
      if (const std::string* value = ini.Find(section, key)) (void)navro::utils::IniToInt(*value, 0);
    }
  }
  (void)navro::utils::IniToInt(text, 0);
  return 0;
}
