#pragma once
// The UTF-16 view of a text. Texts travel as UTF-8; the password digests and
// token hashes were defined on UTF-16 characters (one unit per character,
// two for characters beyond U+FFFF), so they work on this view.
#include <string>
#include <string_view>

namespace navro::utils {

// Decodes UTF-8 into UTF-16 code units. Every byte that does not start a
// valid sequence becomes U+FFFD, so any input gives a result.
std::u16string Utf8ToUtf16(std::string_view text);

// Encodes UTF-16 code units as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string Utf16ToUtf8(std::u16string_view text);

}  // namespace navro::utils
