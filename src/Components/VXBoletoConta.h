#pragma once
// How the bank-slip component writes an agency or account number to the
// engine, which keeps the number and its check digit apart.
#include <string>
#include <string_view>

namespace navro::components {

struct NumeroDigito {
  std::string numero;
  std::string digito;
};

// Splits "1234-5" into number "1234" and check digit "5". The separator is
// the first of "-", "." and "/" that occurs anywhere in the value (so
// "12.34-5" splits at the hyphen); the value is cut at its first occurrence.
// Without any of them the number is the whole value and the digit "0".
NumeroDigito SplitNumeroDigito(std::string_view value);

// "1234-5" from number and digit; the number alone when the digit is blank.
std::string JoinNumeroDigito(std::string_view numero, std::string_view digito);

}  // namespace navro::components
