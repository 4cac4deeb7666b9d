#pragma once
// The content of an ini file, parsed once with the Windows profile-file rules.
#include <map>
#include <string>
#include <string_view>

namespace navro::utils {

// Sections of "key=value" lines. Section and key names are matched without
// regard to (ASCII) case; names and values are trimmed and a value between
// double or single quotes loses them; lines starting with ";" or "#" are
// comments; a UTF-8 byte-order mark is ignored. When a key occurs twice in a
// section (or a section twice), the first occurrence counts.
// Immutable once parsed: safe to share between threads.
class IniValues {
 public:
  // `text` is UTF-8, or the ANSI code page of files written on Windows
  // (converted when it is not valid UTF-8).
  static IniValues Parse(std::string_view text);

  // The value of `key` in `section`; null when either is absent.
  const std::string* Find(std::string_view section, std::string_view key) const;

 private:
  // Lower-cased "section\nkey" → value: a name never holds a line break.
  std::map<std::string, std::string, std::less<>> values_;
};

}  // namespace navro::utils
