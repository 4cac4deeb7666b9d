#pragma once
// Numbers as the ERP prints them for people (Brazilian regional format:
// "." groups thousands, "," separates decimals). Pure functions.
#include <string>

namespace navro::utils {

// The value rounded half away from zero to `decimals` places, digits grouped
// by thousands: FormatarNumero(1234.5, 2) is "1.234,50" ("#,##0.00"),
// FormatarNumero(1234.5, 0) is "1.235" ("#,##0"). A value that rounds to zero
// prints without a sign. NaN and infinities print as FloatToStr does.
std::string FormatarNumero(double value, int decimals);

// The shortest decimal text of the value with "," as decimal separator:
// 10 is "10", 2.5 is "2,5" (FloatToStr with the regional separator).
std::string FloatToStrBR(double value);

}  // namespace navro::utils
