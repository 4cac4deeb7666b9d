#pragma once
// The component library's SQL error log: one line per failed statement in
// Log/SQL/<computer>-yyyymmdd.log under the program's folder (the program's
// folder itself when Log/SQL does not exist).
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace navro::components {

// This computer's name; "" when unknown.
std::string ComputerName();
// The first non-loopback IPv4 address of this computer; "" when none.
std::string LocalIP();

// Today's log file.
std::filesystem::path SqlLogFile();

// Appends "|ip|form|user|dd/mm/yy hh:mm:ss|message|" to today's file: in the
// message every CR LF pair becomes a space and every "|" a "ß", the whole
// trimmed; every non-empty `secrets` text is written as "***". The file is
// opened, appended and closed per line. Never throws.
void GravarLogSQL(std::string_view user, std::string_view message, const std::vector<std::string>& secrets = {});

}  // namespace navro::components
