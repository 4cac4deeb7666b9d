#pragma once
// Readers of the two configuration files. Each call opens the file, reads one
// value and closes it again: a changed file is seen by the next read.
#include <filesystem>
#include <string>
#include <string_view>

namespace navro::utils {

// Value of `key` in `section` of "VX.ini" beside the executable; `def` when
// the file exists but the key does not. When the file is missing, logs
// "ERRO - Arquivo VX.ini não encontrado." and returns "" (the default is not applied).
std::string LerIni(std::string_view section, std::string_view key, std::string_view def);

// The same for "Configurador\Config.ini".
std::string LerIniConfigurador(std::string_view section, std::string_view key, std::string_view def);

// Path of "VX.ini" (found without regard to case).
std::filesystem::path VxIniPath();
std::filesystem::path ConfiguradorIniPath();

// Reads one value of an ini file with the Windows profile-file rules
// (section and key names without regard to case, values trimmed, surrounding
// quotes removed). Returns false when the file cannot be read.
bool ReadIniValue(const std::filesystem::path& file, std::string_view section, std::string_view key,
                  std::string& value);

// Integer value of a text, `def` when empty or not a number.
int IniToInt(std::string_view text, int def);

}  // namespace navro::utils
