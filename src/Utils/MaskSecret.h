#pragma once
// Secrets (tokens, passwords) as they may appear in the log.
#include <string>
#include <string_view>

namespace navro::utils {

// A form of `secret` that identifies it to an operator without revealing it:
// its first 4 characters (none for short secrets, where they would give most
// of it away), "…" and its length in bytes: "demo…(14)". Control and non-ASCII
// bytes of the shown part become "?". "" stays "".
std::string MaskSecret(std::string_view secret);

}  // namespace navro::utils
