// Itaú (341): portfolio (3) + nosso número (8) + DAC of agency, account,
// portfolio and number (modulo 10; portfolio and number only for 126, 131,
// 146, 150 and 168) + agency (4) + account (5) + DAC of agency and account
// + "000". The portfolios whose bar code carries the document number and
// client code (106, 107, 122, 142, 143, 195, 196, 198) are refused.
#include <set>

#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {

FreeField FreeFieldItau(const SlipAccount& account) {
  Result carteira = DigitField(account.carteira, 3, "carteira");
  if (!carteira.ok()) return {{}, {}, carteira.error};
  static const std::set<std::string> kOtherLayout{"106", "107", "122", "142", "143", "195", "196", "198"};
  if (kOtherLayout.count(carteira.value))
    return {{}, {}, "carteira não suportada: \"" + account.carteira + "\""};
  Result nosso = DigitField(account.nossoNumero, 8, "nosso número");
  if (!nosso.ok()) return {{}, {}, nosso.error};
  Result agencia = DigitField(account.agencia, 4, "agência");
  if (!agencia.ok()) return {{}, {}, agencia.error};
  Result conta = DigitField(account.conta, 5, "conta corrente");
  if (!conta.ok()) return {{}, {}, conta.error};

  static const std::set<std::string> kWithoutAccount{"126", "131", "146", "150", "168"};
  char nossoDigit = kWithoutAccount.count(carteira.value)
                        ? Modulo10(carteira.value + nosso.value)
                        : Modulo10(agencia.value + conta.value + carteira.value + nosso.value);
  return {carteira.value + nosso.value + nossoDigit + agencia.value + conta.value +
              Modulo10(agencia.value + conta.value) + "000",
          carteira.value + "/" + nosso.value + "-" + nossoDigit, {}};
}

}  // namespace vxboleto
