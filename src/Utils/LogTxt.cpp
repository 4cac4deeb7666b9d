#include "Utils/LogTxt.h"

#include <cstdio>
#include <ctime>
#include <mutex>
#include <string>

#include "Utils/Paths.h"

namespace navro::utils {
namespace fs = std::filesystem;

namespace {
std::mutex& LogMutex() {
  static std::mutex m;
  return m;
}

std::tm LocalNow() {
  std::time_t t = std::time(nullptr);
  std::tm tm{};
  localtime_r(&t, &tm);
  return tm;
}

const fs::path& LogFolder() {
  static const auto* folder = new fs::path(ExecutableFolder() / "Log" / "NAVROServidorAPL");  // never destroyed
  return *folder;
}

fs::path LogFileFor(const std::tm& tm) {
  char name[64];
  std::snprintf(name, sizeof name, "NAVROServidorAPL_%02d%02d%02d.log", tm.tm_year % 100, tm.tm_mon + 1, tm.tm_mday);
  return LogFolder() / name;
}
}  // namespace

fs::path LogFilePath() { return LogFileFor(LocalNow()); }

void GravarLogTxt(std::string_view message) {
  try {
    std::string text(message);
    for (char& c : text)
      if (c == '\r' || c == '\n') c = ' ';

    std::lock_guard lock(LogMutex());
    const std::tm now = LocalNow();
    const fs::path file = LogFileFor(now);
    std::FILE* f = std::fopen(file.c_str(), "ab");
    if (!f) {
      // Only the first entry (or one after the folder was removed) needs it made.
      std::error_code ec;
      fs::create_directories(LogFolder(), ec);
      if (ec) return;
      f = std::fopen(file.c_str(), "ab");
      if (!f) return;
    }
    char stamp[16];
    std::snprintf(stamp, sizeof stamp, "%02d:%02d:%02d", now.tm_hour, now.tm_min, now.tm_sec);
    std::string entry = std::string(stamp) + " | " + text + "\n\n";
    std::fwrite(entry.data(), 1, entry.size(), f);
    std::fclose(f);
  } catch (...) {
    // The log never fails a request.
  }
}

}  // namespace navro::utils
