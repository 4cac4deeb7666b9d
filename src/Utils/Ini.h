#pragma once
// Readers of the two configuration files. Each file is parsed once and kept
// while it does not change (IniFileCache): a changed file is seen by the next
// read.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace navro::utils {

class IniFileCache;
class IniValues;

// Value of `key` in `section` of "VX.ini" beside the executable; `def` when
// the file exists but the key does not. When the file is missing, logs
// "ERRO - Arquivo VX.ini não encontrado." and returns "" (the default is not applied).
std::string LerIni(std::string_view section, std::string_view key, std::string_view def);

// The same for "Configurador\Config.ini".
std::string LerIniConfigurador(std::string_view section, std::string_view key, std::string_view def);

// The rule of both readers over any file: the value of `key` in `section`,
// `def` when the file has no such key; when the file is missing, logs
// `missingMessage` and returns "".
std::string ReadSetting(IniFileCache& file, std::string_view section, std::string_view key, std::string_view def,
                        std::string_view missingMessage);

// The whole of "VX.ini" (or of the configurator's file) as it is now, for
// readers of many keys: one look at the file instead of one per key. Null
// when the file is missing (nothing is logged).
std::shared_ptr<const IniValues> VxIniValues();
std::shared_ptr<const IniValues> ConfiguradorIniValues();

// Path of "VX.ini" (found without regard to case).
std::filesystem::path VxIniPath();
std::filesystem::path ConfiguradorIniPath();

// Reads one value of an ini file with the rules of IniValues. Returns false
// when the file cannot be read or has no such key.
bool ReadIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  std::string& value);

// Integer value of a text, `def` when empty or not a number.
int IniToInt(std::string_view text, int def);

}  // namespace navro::utils
