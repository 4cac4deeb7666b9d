#include "Components/VXBoletoConta.h"

#include "Utils/Text.h"

namespace navro::components {

NumeroDigito SplitNumeroDigito(std::string_view value) {
  for (char separator : {'-', '.', '/'}) {
    const std::size_t at = value.find(separator);
    if (at != std::string_view::npos) return {std::string(value.substr(0, at)), std::string(value.substr(at + 1))};
  }
  return {std::string(value), "0"};
}

std::string JoinNumeroDigito(std::string_view numero, std::string_view digito) {
  const std::string trimmed = utils::Trim(digito);
  if (trimmed.empty()) return std::string(numero);
  return std::string(numero) + "-" + std::string(digito);
}

}  // namespace navro::components
