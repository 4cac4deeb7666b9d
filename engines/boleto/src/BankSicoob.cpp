// Sicoob (756): portfolio (1) + cooperative (Agencia, 4) + modality (2,
// "01" when empty) + client code (CodigoCedente or the convênio, 7) +
// nosso número (7) and its digit + instalment "001". The nosso número's
// digit is Sicoob's 3197 modulo 11 over cooperative, client code (10) and
// number.
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {

FreeField FreeFieldSicoob(const SlipAccount& account) {
  Result carteira = DigitField(account.carteira, 1, "carteira");
  if (!carteira.ok()) return {{}, {}, carteira.error};
  Result cooperativa = DigitField(account.agencia, 4, "agência");
  if (!cooperativa.ok()) return {{}, {}, cooperativa.error};
  Result modalidade = DigitFieldOr(account.modalidade, "01", 2, "modalidade");
  if (!modalidade.ok()) return {{}, {}, modalidade.error};
  Result cliente = DigitFieldOr(account.codigoCedente, account.convenio, 7, "código do beneficiário");
  if (!cliente.ok()) return {{}, {}, cliente.error};
  Result nosso = DigitField(account.nossoNumero, 7, "nosso número");
  if (!nosso.ok()) return {{}, {}, nosso.error};

  char nossoDigit = Modulo11Sicoob(cooperativa.value + "000" + cliente.value + nosso.value);
  return {carteira.value + cooperativa.value + modalidade.value + cliente.value + nosso.value + nossoDigit +
              "001",
          nosso.value + "-" + nossoDigit, {}};
}

}  // namespace vxboleto
