#pragma once
// Comparing a presented secret with the stored one.
#include <string_view>

namespace navro::utils {

// True when `a` and `b` are the same text. The time taken depends only on
// the longer length, never on where the texts first differ.
bool SecretEquals(std::string_view a, std::string_view b);

}  // namespace navro::utils
