#pragma once
// Locations beside the running executable. Every configuration and log path
// is built from the executable's folder, never from the current directory.
#include <filesystem>
#include <string_view>

namespace navro::utils {

// Folder of the running executable. Both are resolved once per process.
const std::filesystem::path& ExecutableFolder();
// Full path of the running executable.
const std::filesystem::path& ExecutablePath();

// Resolves a relative path written with "\" or "/" separators below `base`,
// matching every component without regard to case (the files come from
// Windows installs). When a component is not found, the rest is appended as
// written, so the result names where the file would be.
std::filesystem::path FindCaseInsensitive(const std::filesystem::path& base, std::string_view relative);

}  // namespace navro::utils
