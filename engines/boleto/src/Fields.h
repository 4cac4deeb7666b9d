// Reading the slip's texts into the fixed-width numeric fields of a bar code.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "Result.h"

namespace vxboleto {

// `text` (surrounding blanks ignored) as exactly `width` digits, padded with
// zeros on the left; extra leading zeros beyond `width` are dropped. Fails,
// naming `label`, when the text is empty, holds anything but digits, or its
// value needs more than `width` digits.
Result DigitField(std::string_view text, std::size_t width, std::string_view label);

// Same, but an empty text gives `fallback` (which is then read the same way).
Result DigitFieldOr(std::string_view text, std::string_view fallback, std::size_t width,
                    std::string_view label);

// Due-date factor: days from 07/10/1997, restarting at 1000 after 9999 (the
// day after factor 9999, 22/02/2025, is 1000 again). Dates before
// 03/07/2000 (factor 1000 of the first cycle) are refused. Takes
// "dd/mm/yyyy" or "yyyy-mm-dd" (a time after it is ignored); an empty text
// gives "0000", a slip without due date.
Result DueDateFactor(std::string_view date);

// Amount as the 10-digit field of cents. Takes "1234,56", "1234.56",
// "1.234,56", "1,234.56" or "1234"; at most two decimals; empty gives zero.
// Fails on negative, malformed or amounts above 99.999.999,99.
Result AmountField(std::string_view amount);

}  // namespace vxboleto
