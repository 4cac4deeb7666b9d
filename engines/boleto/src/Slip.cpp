#include "Slip.h"

#include "BarCode.h"
#include "Fields.h"

namespace vxboleto {

SlipCodes ComputeSlip(std::string_view bank, SlipAccount account, std::string_view dueDate,
                      std::string_view amount) {
  Result bankCode = DigitField(bank, 3, "banco");
  if (!bankCode.ok()) return {{}, {}, {}, "banco não suportado: \"" + std::string(bank) + "\""};
  Result factor = DueDateFactor(dueDate);
  if (!factor.ok()) return {{}, {}, {}, factor.error};
  Result amountField = AmountField(amount);
  if (!amountField.ok()) return {{}, {}, {}, amountField.error};

  account.hasAmount = amountField.value != "0000000000";
  FreeField free = BuildFreeField(bankCode.value, account);
  if (!free.error.empty()) return {{}, {}, {}, free.error};

  std::string barCode = AssembleBarCode(bankCode.value, factor.value, amountField.value, free.digits);
  return {barCode, DigitableLine(barCode), free.nossoNumero, {}};
}

}  // namespace vxboleto
