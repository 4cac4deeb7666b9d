// Computes one slip: the bank's free field, the due-date factor, the amount
// field, then the bar code and its digitable line.
#pragma once

#include <string>
#include <string_view>

#include "Banks.h"

namespace vxboleto {

struct SlipCodes {
  std::string barCode;        // 44 digits
  std::string digitableLine;  // 47 digits
  std::string nossoNumero;    // as printed
  std::string error;          // set (and the rest empty) when the slip is refused
};

// `bank` as given to SetaBanco (1 to 3 digits); `dueDate` and `amount` as
// DueDateFactor and AmountField take them.
SlipCodes ComputeSlip(std::string_view bank, SlipAccount account, std::string_view dueDate,
                      std::string_view amount);

}  // namespace vxboleto
