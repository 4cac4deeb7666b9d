// Bradesco (237): agency (4) + portfolio (2) + nosso número (11) + account
// (7) + "0". The printed nosso número is portfolio/number-digit, the digit by
// modulo 11 with weights 2 to 7 over portfolio and number ("P" for remainder 1).
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {

FreeField FreeFieldBradesco(const SlipAccount& account) {
  Result agencia = DigitField(account.agencia, 4, "agência");
  if (!agencia.ok()) return {{}, {}, agencia.error};
  Result carteira = DigitField(account.carteira, 2, "carteira");
  if (!carteira.ok()) return {{}, {}, carteira.error};
  Result nosso = DigitField(account.nossoNumero, 11, "nosso número");
  if (!nosso.ok()) return {{}, {}, nosso.error};
  Result conta = DigitField(account.conta, 7, "conta corrente");
  if (!conta.ok()) return {{}, {}, conta.error};
  return {agencia.value + carteira.value + nosso.value + conta.value + "0",
          carteira.value + "/" + nosso.value + "-" + Modulo11Bradesco(carteira.value + nosso.value), {}};
}

}  // namespace vxboleto
