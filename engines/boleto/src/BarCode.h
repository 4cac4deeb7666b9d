// The interbank bar code (44 digits) and its digitable line (47 digits).
#pragma once

#include <string>
#include <string_view>

namespace vxboleto {

// Bar code: bank (3), currency 9, general check digit, due-date factor (4),
// amount (10), free field (25). Requires digits of exactly those widths.
std::string AssembleBarCode(std::string_view bank, std::string_view factor,
                            std::string_view amount, std::string_view freeField);

// Digitable line of a 44-digit bar code, digits only: three fields
// (bank+currency+free 1-5, free 6-15, free 16-25) each with its modulo-10
// digit, then the general check digit, then factor and amount.
std::string DigitableLine(std::string_view barCode);

}  // namespace vxboleto
