#include "Banks.h"

namespace vxboleto {

FreeField BuildFreeField(std::string_view bank, const SlipAccount& account) {
  if (bank == "001") return FreeFieldBancoBrasil(account);
  if (bank == "033") return FreeFieldSantander(account);
  if (bank == "104") return FreeFieldCaixa(account);
  if (bank == "237") return FreeFieldBradesco(account);
  if (bank == "341") return FreeFieldItau(account);
  if (bank == "748") return FreeFieldSicredi(account);
  if (bank == "756") return FreeFieldSicoob(account);
  return {{}, {}, "banco não suportado: \"" + std::string(bank) + "\""};
}

}  // namespace vxboleto
