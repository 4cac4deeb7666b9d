#pragma once
// An ini file read once and kept while it does not change.
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>

#include "Utils/IniValues.h"

namespace navro::utils {

// The parsed content of one ini file below a folder, for readers that look up
// many keys: each look-up costs one stat() of the file instead of finding,
// opening and parsing it. Thread-safe.
class IniFileCache {
 public:
  // The file is `relativeName` below `folder`; its components may be separated
  // by "\" or "/" and are matched without regard to case (FindCaseInsensitive).
  IniFileCache(std::filesystem::path folder, std::string relativeName);
  IniFileCache(const IniFileCache&) = delete;
  IniFileCache& operator=(const IniFileCache&) = delete;

  // The file's values as they are now; null when no regular file is there.
  // The file is parsed again when its identity, size or modification time
  // changed since it was last parsed, and also while that time is too recent
  // to tell a later change apart (file times are coarse), so a change is
  // always seen by the next call. A file that cannot be read gives no values.
  std::shared_ptr<const IniValues> Current();

  // Where the file is, or would be: the path found before while a file is
  // still there, else looked up again (the file may have been created or
  // renamed since).
  std::filesystem::path Path();

  // Identity, size and modification time of a regular file, as stat() gives them.
  struct Stamp {
    unsigned long long device = 0, inode = 0;
    long long size = 0, modifiedSeconds = 0, modifiedNanoseconds = 0;
    friend bool operator==(const Stamp&, const Stamp&) = default;
  };

 private:
  struct Parsed {
    std::filesystem::path path;
    Stamp stamp;
    bool settled = false;  // false: re-read at the next call whatever the stamp says
    std::shared_ptr<const IniValues> values;
  };

  // The path and stamp of the file now; false when there is no regular file.
  bool Locate(std::filesystem::path& path, Stamp& stamp);
  std::filesystem::path Resolve();

  const std::filesystem::path folder_;
  const std::string relativeName_;
  std::mutex mutex_;
  std::filesystem::path found_;           // guarded by mutex_; empty until first looked up
  std::shared_ptr<const Parsed> parsed_;  // guarded by mutex_
};

}  // namespace navro::utils
