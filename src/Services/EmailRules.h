#pragma once
// How POST /Email reads its body, without database.
#include <optional>
#include <string>
#include <string_view>

namespace navro::services {

// The body text of "corpo": Base64 decoded, every byte taken as the character
// of the same code (Latin-1, returned as UTF-8), then every backslash + "n"
// replaced by CR and after that every backslash + "r" by LF (this order and
// assignment are what the ERP's clients send). nullopt when not Base64.
std::optional<std::string> DecodificaCorpoEmail(std::string_view base64);

// Addresses separated by ";" as the outbox stores them: one per line, lines
// separated by CR.
std::string LinhasDeEnderecos(std::string_view enderecos);

}  // namespace navro::services
