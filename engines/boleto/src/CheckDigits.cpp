#include "CheckDigits.h"

namespace vxboleto {

char Modulo10(std::string_view digits) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    int product = (*it - '0') * weight;
    sum += product / 10 + product % 10;
    weight = weight == 2 ? 1 : 2;
  }
  return static_cast<char>('0' + (10 - sum % 10) % 10);
}

int WeightedSumFromRight(std::string_view digits, int maxWeight) {
  int sum = 0;
  int weight = 2;
  for (auto it = digits.rbegin(); it != digits.rend(); ++it) {
    sum += (*it - '0') * weight;
    weight = weight == maxWeight ? 2 : weight + 1;
  }
  return sum;
}

int Modulo11Remainder(std::string_view digits, int maxWeight) {
  return WeightedSumFromRight(digits, maxWeight) % 11;
}

char BarCodeCheckDigit(std::string_view digits43) {
  int digit = 11 - Modulo11Remainder(digits43);
  if (digit == 0 || digit == 10 || digit == 11) digit = 1;
  return static_cast<char>('0' + digit);
}

char Modulo11ZeroAbove9(std::string_view digits) {
  int digit = 11 - Modulo11Remainder(digits);
  return static_cast<char>('0' + (digit > 9 ? 0 : digit));
}

char Modulo11BancoBrasil(std::string_view digits) {
  int digit = 11 - Modulo11Remainder(digits);
  if (digit == 10) return 'X';
  return static_cast<char>('0' + (digit == 11 ? 0 : digit));
}

char Modulo11Bradesco(std::string_view digits) {
  int remainder = Modulo11Remainder(digits, 7);
  if (remainder == 0) return '0';
  if (remainder == 1) return 'P';
  return static_cast<char>('0' + 11 - remainder);
}

char Modulo11Sicoob(std::string_view digits) {
  static constexpr int kWeights[] = {3, 1, 9, 7};
  int sum = 0;
  for (std::size_t i = 0; i < digits.size(); ++i) sum += (digits[i] - '0') * kWeights[i % 4];
  int remainder = sum % 11;
  return static_cast<char>('0' + (remainder <= 1 ? 0 : 11 - remainder));
}

}  // namespace vxboleto
