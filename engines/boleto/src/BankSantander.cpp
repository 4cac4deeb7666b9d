// Santander (033): "9" + beneficiary code (7) + nosso número (12) and its
// modulo-11 digit + IOF "0" + portfolio (3, e.g. 101, 102, 201). The
// beneficiary code is CodigoCedente, or the convênio when that is empty.
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {

FreeField FreeFieldSantander(const SlipAccount& account) {
  Result cedente = DigitFieldOr(account.codigoCedente, account.convenio, 7, "código do beneficiário");
  if (!cedente.ok()) return {{}, {}, cedente.error};
  Result nosso = DigitField(account.nossoNumero, 12, "nosso número");
  if (!nosso.ok()) return {{}, {}, nosso.error};
  Result carteira = DigitField(account.carteira, 3, "carteira");
  if (!carteira.ok()) return {{}, {}, carteira.error};
  char digit = Modulo11ZeroAbove9(nosso.value);
  return {"9" + cedente.value + nosso.value + digit + "0" + carteira.value,
          nosso.value + "-" + digit, {}};
}

}  // namespace vxboleto
