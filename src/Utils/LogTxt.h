#pragma once
// The daily text log: Log/NAVROServidorAPL/NAVROServidorAPL_YYMMDD.log beside
// the executable.
#include <filesystem>
#include <string_view>

namespace navro::utils {

// Appends "hh:mm:ss | message" and an empty line to today's log file, with
// every CR and LF of the message turned into a space. Writers are serialised
// so no entry is lost to a concurrent one. Never throws.
void GravarLogTxt(std::string_view message);

// Today's log file (the file name follows the date at the moment of the call).
std::filesystem::path LogFilePath();

}  // namespace navro::utils
