#include "Services/ExpedicaoRules.h"

#include <cmath>

namespace navro::services::expedicao {

double Allowance(double percent, double ordered) {
  if (!(percent > 0) || !(ordered > 0)) return 0;
  // percent × ordered first: 29 × 100 / 100 is 29, while 0.29 × 100 is 28.999…
  // The small margin keeps a product that is a whole number in decimal whole.
  return std::floor(percent * ordered / 100 + 1e-9);
}

bool FitsOrderLine(double qtde, double ordered, double packed, double percent) {
  if (!(qtde > 0) || !std::isfinite(qtde)) return false;
  return qtde <= ordered + Allowance(percent, ordered) - packed + 1e-9;
}

BoxWeights PesosDaCaixa(double tara, const std::vector<BoxRowWeight>& rows) {
  BoxWeights w;
  w.bruto = tara;
  for (const BoxRowWeight& r : rows) {
    w.liquido += r.peso;
    w.bruto += r.pesoBruto;
  }
  return w;
}

}  // namespace navro::services::expedicao
