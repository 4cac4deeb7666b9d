// Free field (positions 20-44 of the bar code) and nosso número of each
// supported bank. Each rule reads only the account values it needs and
// refuses malformed or over-long ones instead of truncating them.
#pragma once

#include <string>
#include <string_view>

namespace vxboleto {

// The slip's account values as the caller wrote them (texts, untrimmed).
struct SlipAccount {
  std::string agencia;
  std::string agenciaDigito;
  std::string conta;
  std::string contaDigito;
  std::string carteira;
  std::string convenio;
  std::string codigoCedente;
  std::string nossoNumero;  // without its check digit
  std::string modalidade;
  bool hasAmount = false;   // the slip carries an amount (Sicredi marks it)
};

struct FreeField {
  std::string digits;       // 25 digits; empty on failure
  std::string nossoNumero;  // as printed on the slip, with its check digit
  std::string error;        // why there is none
};

// The rule of `bank` (3 digits); fails for banks without a rule.
FreeField BuildFreeField(std::string_view bank, const SlipAccount& account);

FreeField FreeFieldBancoBrasil(const SlipAccount& account);  // 001
FreeField FreeFieldSantander(const SlipAccount& account);    // 033
FreeField FreeFieldCaixa(const SlipAccount& account);        // 104
FreeField FreeFieldBradesco(const SlipAccount& account);     // 237
FreeField FreeFieldItau(const SlipAccount& account);         // 341
FreeField FreeFieldSicredi(const SlipAccount& account);      // 748
FreeField FreeFieldSicoob(const SlipAccount& account);       // 756

}  // namespace vxboleto
