#include "Utils/Paths.h"

#include <string>
#include <system_error>
#include <vector>

#include "Utils/Text.h"

namespace navro::utils {
namespace fs = std::filesystem;

namespace {
fs::path ResolveExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  if (!ec) return p;
  p = fs::current_path(ec);
  return (ec ? fs::path("/") : p) / "NAVROServidorAPL";
}
}  // namespace

// The executable does not move while it runs: resolved once per process.
// Never destroyed, so that threads logging while the process exits still
// find them.
const fs::path& ExecutablePath() {
  static const auto* path = new fs::path(ResolveExecutablePath());
  return *path;
}

const fs::path& ExecutableFolder() {
  static const auto* folder = new fs::path(ExecutablePath().parent_path());
  return *folder;
}

fs::path FindCaseInsensitive(const fs::path& base, std::string_view relative) {
  std::vector<std::string> parts;
  std::string part;
  for (char c : relative) {
    if (c == '\\' || c == '/') {
      if (!part.empty()) parts.push_back(std::move(part));
      part.clear();
    } else {
      part += c;
    }
  }
  if (!part.empty()) parts.push_back(std::move(part));

  fs::path result = base;
  bool searching = true;
  for (const auto& name : parts) {
    if (searching) {
      std::error_code ec;
      if (fs::exists(result / name, ec)) {
        result /= name;
        continue;
      }
      bool found = false;
      for (fs::directory_iterator it(result, ec), end; !ec && it != end; it.increment(ec)) {
        if (EqualsNoCase(it->path().filename().string(), name)) {
          result = it->path();
          found = true;
          break;
        }
      }
      if (found) continue;
      searching = false;
    }
    result /= name;
  }
  return result;
}

}  // namespace navro::utils
