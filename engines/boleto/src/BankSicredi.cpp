// Sicredi (748): charge type "1" (registered) + portfolio type "1" (simple)
// + nosso número (8: year, generating byte, sequence) and its digit +
// cooperative (Agencia, 4) + branch post (AgenciaDigito, 2) + beneficiary
// code (CodigoCedente, or the account, 5) + "1" when the slip has an amount
// ("0" otherwise) + "0" + the free field's modulo-11 digit. The nosso
// número's digit is modulo 11 over cooperative, post, beneficiary and number.
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {

FreeField FreeFieldSicredi(const SlipAccount& account) {
  Result cooperativa = DigitField(account.agencia, 4, "agência");
  if (!cooperativa.ok()) return {{}, {}, cooperativa.error};
  Result posto = DigitField(account.agenciaDigito, 2, "posto da agência");
  if (!posto.ok()) return {{}, {}, posto.error};
  Result cedente = DigitFieldOr(account.codigoCedente, account.conta, 5, "código do beneficiário");
  if (!cedente.ok()) return {{}, {}, cedente.error};
  Result nosso = DigitField(account.nossoNumero, 8, "nosso número");
  if (!nosso.ok()) return {{}, {}, nosso.error};

  char nossoDigit = Modulo11ZeroAbove9(cooperativa.value + posto.value + cedente.value + nosso.value);
  std::string field = "11" + nosso.value + nossoDigit + cooperativa.value + posto.value + cedente.value +
                      (account.hasAmount ? "1" : "0") + "0";
  field += Modulo11ZeroAbove9(field);
  return {field, nosso.value.substr(0, 2) + "/" + nosso.value.substr(2) + "-" + nossoDigit, {}};
}

}  // namespace vxboleto
