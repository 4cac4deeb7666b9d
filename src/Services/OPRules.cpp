#include "Services/OPRules.h"

#include <algorithm>
#include <chrono>
#include <stdexcept>

namespace navro::services::op {

std::optional<std::string> NextSector(const std::vector<FlowSector>& flow, bool freeRouting,
                                      const std::string& setorAtual, bool baixarOp) {
  const bool atLast = !flow.empty() && flow.back().setor == setorAtual;
  if (atLast && !baixarOp) throw std::runtime_error("último setor do fluxo, impossível continuar.");
  if (!freeRouting) {
    for (size_t i = 0; i + 1 < flow.size(); ++i)
      if (flow[i].setor == setorAtual) return flow[i + 1].setor;
    return std::nullopt;
  }
  for (const FlowSector& s : flow)
    if (s.baixaLivre && s.setor != setorAtual && !s.movimentado) return s.setor;
  if (flow.empty()) return std::nullopt;
  size_t i = flow.size() - 1;
  while (i > 0 && flow[i].baixaLivre && flow[i - 1].baixaLivre) --i;
  return flow[i].setor;
}

utils::Date ExpectedReturn(const utils::Date& today, int dias, int diasSemana) {
  using namespace std::chrono;
  // A sector without a working day would never return: it works Mondays at least.
  diasSemana = std::max(diasSemana, 1);
  sys_days day{year_month_day{year{today.year}, month{static_cast<unsigned>(today.month)},
                              std::chrono::day{static_cast<unsigned>(today.day)}}};
  for (int worked = 0; worked < dias;) {
    day += days{1};
    const int dayOfWeek = static_cast<int>(weekday{day}.c_encoding()) + 1;  // Sunday 1 .. Saturday 7
    const bool sunday = dayOfWeek == 1;
    if ((sunday && diasSemana == 7) || (!sunday && dayOfWeek <= diasSemana + 1)) ++worked;
  }
  const year_month_day ymd{day};
  return utils::Date{static_cast<int>(ymd.year()), static_cast<int>(static_cast<unsigned>(ymd.month())),
                     static_cast<int>(static_cast<unsigned>(ymd.day()))};
}

bool Allocate(std::vector<LotShare>& lots, int qtde, int quantI, int quant2) {
  for (LotShare& lot : lots) {
    if (qtde + quantI + quant2 < 1) break;
    int free = lot.saldo - lot.qtde - lot.quantI - lot.quant2;
    const int a = std::max(0, std::min(free, qtde));
    free -= a;
    const int b = std::max(0, std::min(free, quantI));
    free -= b;
    const int c = std::max(0, std::min(free, quant2));
    lot.qtde += a;
    lot.quantI += b;
    lot.quant2 += c;
    qtde -= a;
    quantI -= b;
    quant2 -= c;
  }
  return qtde + quantI + quant2 < 1;
}

}  // namespace navro::services::op
