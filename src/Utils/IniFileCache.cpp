#include "Utils/IniFileCache.h"

#include <ctime>
#include <fstream>
#include <optional>
#include <sstream>

#include <sys/stat.h>

#include "Utils/Paths.h"

namespace navro::utils {
namespace fs = std::filesystem;

namespace {

// Older than this, a file's modification time is trusted to change with its
// content: it exceeds the granularity of every common file system (2 s on FAT).
constexpr long long kSettleSeconds = 3;

std::optional<IniFileCache::Stamp> StampOf(const fs::path& path) {
  struct stat st {};
  if (path.empty() || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
  IniFileCache::Stamp s;
  s.device = st.st_dev;
  s.inode = st.st_ino;
  s.size = st.st_size;
  s.modifiedSeconds = st.st_mtim.tv_sec;
  s.modifiedNanoseconds = st.st_mtim.tv_nsec;
  return s;
}

long long SecondsNow() {
  timespec now{};
  ::clock_gettime(CLOCK_REALTIME, &now);
  return now.tv_sec;
}

std::shared_ptr<const IniValues> ParseFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  if (in) text << in.rdbuf();
  return std::make_shared<const IniValues>(IniValues::Parse(text.str()));
}

}  // namespace

IniFileCache::IniFileCache(fs::path folder, std::string relativeName)
    : folder_(std::move(folder)), relativeName_(std::move(relativeName)) {}

fs::path IniFileCache::Resolve() {
  fs::path path = FindCaseInsensitive(folder_, relativeName_);
  std::lock_guard lock(mutex_);
  found_ = path;
  return path;
}

bool IniFileCache::Locate(fs::path& path, Stamp& stamp) {
  {
    std::lock_guard lock(mutex_);
    path = found_;
  }
  auto s = StampOf(path);
  if (!s) {
    path = Resolve();
    s = StampOf(path);
  }
  if (s) stamp = *s;
  return s.has_value();
}

fs::path IniFileCache::Path() {
  fs::path path;
  Stamp stamp;
  Locate(path, stamp);
  return path;
}

std::shared_ptr<const IniValues> IniFileCache::Current() {
  fs::path path;
  Stamp stamp;
  if (!Locate(path, stamp)) return nullptr;
  {
    std::lock_guard lock(mutex_);
    if (parsed_ && parsed_->settled && parsed_->stamp == stamp && parsed_->path == path) return parsed_->values;
  }
  const long long readAt = SecondsNow();
  auto parsed = std::make_shared<Parsed>();
  parsed->path = path;
  parsed->stamp = stamp;
  parsed->values = ParseFile(path);
  // Trusted only when the file did not change while it was read, and when its
  // time is old enough that any later write gives it a different one.
  const auto after = StampOf(path);
  parsed->settled = after && *after == stamp && stamp.modifiedSeconds + kSettleSeconds < readAt;
  std::lock_guard lock(mutex_);
  parsed_ = parsed;
  return parsed->values;
}

}  // namespace navro::utils
