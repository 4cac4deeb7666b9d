// Check-digit routines of the bank-slip standards. Each takes a text of
// decimal digits only (callers validate); the result is a single character.
#pragma once

#include <string>
#include <string_view>

namespace vxboleto {

// Modulo 10 with weights 2,1,2,1... from the rightmost digit; two-digit
// products add their digits; the digit is (10 - sum % 10) % 10. Used by the
// digitable line's fields and by Itaú's DACs.
char Modulo10(std::string_view digits);

// Weighted sum with weights 2,3,...,maxWeight from the rightmost digit,
// restarting at 2 after maxWeight.
int WeightedSumFromRight(std::string_view digits, int maxWeight);

// Sum % 11 with weights 2..maxWeight from the right.
int Modulo11Remainder(std::string_view digits, int maxWeight = 9);

// General check digit of the 43 digits of a bar code (position 5 removed):
// 11 - remainder, with 0, 10 and 11 replaced by 1.
char BarCodeCheckDigit(std::string_view digits43);

// 11 - remainder (weights 2..9), any result above 9 becomes 0. Caixa's
// digits, Santander's nosso número, Sicredi's digits.
char Modulo11ZeroAbove9(std::string_view digits);

// Banco do Brasil: 11 - remainder (weights 2..9), 10 gives 'X', 11 gives 0.
char Modulo11BancoBrasil(std::string_view digits);

// Bradesco's nosso número: remainder with weights 2..7; remainder 0 gives 0,
// remainder 1 gives 'P', otherwise 11 - remainder.
char Modulo11Bradesco(std::string_view digits);

// Sicoob's nosso número: weights 3,1,9,7 repeated from the leftmost digit;
// remainder 0 or 1 gives 0, otherwise 11 - remainder.
char Modulo11Sicoob(std::string_view digits);

}  // namespace vxboleto
