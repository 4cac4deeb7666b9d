#include "Utils/Paths.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace navro::utils {
namespace fs = std::filesystem;

fs::path ExecutablePath() {
  std::error_code ec;
  fs::path p = fs::read_symlink("/proc/self/exe", ec);
  return ec ? fs::current_path() / "NAVROServidorAPL" : p;
}

fs::path ExecutableFolder() { return ExecutablePath().parent_path(); }

namespace {
bool EqualNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
}  // namespace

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
        if (EqualNoCase(it->path().filename().string(), name)) {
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
