// Banco do Brasil (001). The convênio's length chooses the layout:
//  4 or 6 digits: nosso número (convênio + sequence, 11 digits) + agency (4)
//                 + account (8) + portfolio (2); printed with a modulo-11 digit.
//  7 digits:      "000000" + nosso número (convênio + sequence, 17 digits)
//                 + portfolio (2); printed without check digit.
// The nosso número may be given as the sequence alone or already prefixed
// with the convênio.
#include "Banks.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {
namespace {

// The full nosso número: convênio followed by the sequence.
Result FullNossoNumero(const std::string& convenio, const std::string& given, std::size_t totalWidth) {
  Result whole = DigitField(given, totalWidth, "nosso número");
  if (!whole.ok()) return whole;
  std::string sequence = whole.value.substr(convenio.size());
  if (whole.value.compare(0, convenio.size(), convenio) != 0 &&
      whole.value.compare(0, convenio.size(), std::string(convenio.size(), '0')) != 0)
    return Result::Fail("nosso número inválido: \"" + given + "\" (não cabe após o convênio " + convenio + ")");
  return Result::Ok(convenio + sequence);
}

}  // namespace

FreeField FreeFieldBancoBrasil(const SlipAccount& account) {
  std::string convenio(account.convenio);
  while (!convenio.empty() && convenio.back() == ' ') convenio.pop_back();
  while (!convenio.empty() && convenio.front() == ' ') convenio.erase(0, 1);
  if (!(convenio.size() == 4 || convenio.size() == 6 || convenio.size() == 7) ||
      !DigitField(convenio, convenio.size(), "convênio").ok())
    return {{}, {}, "convênio inválido: \"" + account.convenio + "\" (4, 6 ou 7 dígitos)"};
  Result carteira = DigitField(account.carteira, 2, "carteira");
  if (!carteira.ok()) return {{}, {}, carteira.error};

  if (convenio.size() == 7) {
    Result nosso = FullNossoNumero(convenio, account.nossoNumero, 17);
    if (!nosso.ok()) return {{}, {}, nosso.error};
    return {"000000" + nosso.value + carteira.value, nosso.value, {}};
  }
  Result nosso = FullNossoNumero(convenio, account.nossoNumero, 11);
  if (!nosso.ok()) return {{}, {}, nosso.error};
  Result agencia = DigitField(account.agencia, 4, "agência");
  if (!agencia.ok()) return {{}, {}, agencia.error};
  Result conta = DigitField(account.conta, 8, "conta corrente");
  if (!conta.ok()) return {{}, {}, conta.error};
  return {nosso.value + agencia.value + conta.value + carteira.value,
          nosso.value + "-" + Modulo11BancoBrasil(nosso.value), {}};
}

}  // namespace vxboleto
