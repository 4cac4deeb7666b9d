#pragma once
// The decisions of moving production-order pieces from one sector to the
// next. No database: the service reads the flow and the lots and feeds them in.
#include <optional>
#include <string>
#include <vector>

#include "Utils/Calendar.h"

namespace navro::services::op {

// A sector of a production flow, in the flow's ORDEM order.
struct FlowSector {
  std::string setor;
  bool baixaLivre = false;   // the sector takes pieces from any other (CADFLUXO.BAIXALIVRE 'S')
  bool movimentado = false;  // the sector has already passed pieces of the order's part on
};

// The sector the pieces go to from `setorAtual`, nullopt when they leave the
// flow. Fixed routing: the sector after the current one (none when the
// current one is not in the flow). Free routing: the first free-routing
// sector that is not the current one and has not passed pieces on yet; when
// every one has, the first sector of the flow's trailing run of free-routing
// sectors (the last sector when it is not free-routing).
// Throws "último setor do fluxo, impossível continuar." when the current
// sector is the flow's last and `baixarOp` is false.
std::optional<std::string> NextSector(const std::vector<FlowSector>& flow, bool freeRouting,
                                      const std::string& setorAtual, bool baixarOp);

// The day `dias` working days after `today` (today itself when dias <= 0) for
// a sector working `diasSemana` days a week: Monday to Saturday count up to
// that many days, Sunday only in a seven-day week; fewer than one day a week
// counts as one (Mondays).
utils::Date ExpectedReturn(const utils::Date& today, int dias, int diasSemana);

// An open lot of one colour and size and the shares of a request it takes.
struct LotShare {
  int saldo = 0;   // pieces still in the lot
  int qtde = 0;    // good pieces returned
  int quantI = 0;  // pieces returned as QUANT_I
  int quant2 = 0;  // pieces returned as QUANT_2
};

// Spreads `qtde`, then `quantI`, then `quant2` over `lots` in their order,
// each lot taking at most its balance (less what earlier items of the same
// request took from it). Returns false when the lots cannot hold everything.
bool Allocate(std::vector<LotShare>& lots, int qtde, int quantI, int quant2);

}  // namespace navro::services::op
