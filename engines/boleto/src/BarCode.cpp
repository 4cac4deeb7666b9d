#include "BarCode.h"

#include "CheckDigits.h"

namespace vxboleto {

std::string AssembleBarCode(std::string_view bank, std::string_view factor,
                            std::string_view amount, std::string_view freeField) {
  std::string withoutDigit = std::string(bank) + "9" + std::string(factor) + std::string(amount) +
                             std::string(freeField);
  char digit = BarCodeCheckDigit(withoutDigit);
  return withoutDigit.substr(0, 4) + digit + withoutDigit.substr(4);
}

std::string DigitableLine(std::string_view barCode) {
  auto withDigit = [](std::string field) { return field + Modulo10(field); };
  std::string_view freeField = barCode.substr(19, 25);
  return withDigit(std::string(barCode.substr(0, 4)) + std::string(freeField.substr(0, 5))) +
         withDigit(std::string(freeField.substr(5, 10))) +
         withDigit(std::string(freeField.substr(15, 10))) + std::string(barCode.substr(4, 1)) +
         std::string(barCode.substr(5, 14));
}

}  // namespace vxboleto
