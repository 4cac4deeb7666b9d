// Caixa (104), SIGCB: beneficiary code (6) + its digit + nosso número
// positions 3-5 + its 1st digit (modality: 1 registered, 2 unregistered) +
// positions 6-8 + its 2nd digit (issuer: 4 beneficiary) + positions 9-17 +
// the free field's modulo-11 digit. The nosso número has 17 digits; given
// with 15 or fewer, it is prefixed with "14" (registered, issued by the
// beneficiary), or "24" when the portfolio says unregistered ("2", "24", "SR").
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {
namespace {

std::string Trimmed(std::string text) {
  while (!text.empty() && text.back() == ' ') text.pop_back();
  while (!text.empty() && text.front() == ' ') text.erase(0, 1);
  return text;
}

}  // namespace

FreeField FreeFieldCaixa(const SlipAccount& account) {
  Result cedente = DigitFieldOr(account.codigoCedente, account.convenio, 6, "código do beneficiário");
  if (!cedente.ok()) return {{}, {}, cedente.error};

  std::string given = Trimmed(account.nossoNumero);
  std::string nosso;
  if (given.size() == 17) {
    Result full = DigitField(given, 17, "nosso número");
    if (!full.ok()) return {{}, {}, full.error};
    nosso = full.value;
  } else {
    Result sequence = DigitField(given, 15, "nosso número");
    if (!sequence.ok()) return {{}, {}, sequence.error};
    std::string carteira = Trimmed(account.carteira);
    std::string prefix;
    if (carteira.empty() || carteira == "1" || carteira == "14" || carteira == "RG") prefix = "14";
    else if (carteira == "2" || carteira == "24" || carteira == "SR") prefix = "24";
    else return {{}, {}, "carteira inválida: \"" + account.carteira + "\""};
    nosso = prefix + sequence.value;
  }
  if (nosso[0] != '1' && nosso[0] != '2')
    return {{}, {}, "nosso número inválido: \"" + account.nossoNumero + "\" (modalidade 1 ou 2)"};

  std::string field = cedente.value + Modulo11ZeroAbove9(cedente.value) + nosso.substr(2, 3) + nosso[0] +
                      nosso.substr(5, 3) + nosso[1] + nosso.substr(8, 9);
  field += Modulo11ZeroAbove9(field);
  return {field, nosso + "-" + Modulo11ZeroAbove9(nosso), {}};
}

}  // namespace vxboleto
