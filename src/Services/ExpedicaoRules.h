#pragma once
// The arithmetic of packing a box, without database: the tolerance over an
// order line and the weights of a box. The service feeds them what it read.
#include <vector>

namespace navro::services::expedicao {

// The extra pieces a line of `ordered` pieces may ship with a tolerance of
// `percent` (company parameter EXP 20): the whole part of percent × ordered
// / 100, never negative. 10% of 20 allows 2; 10% of 25 allows 2.
double Allowance(double percent, double ordered);

// True when `qtde` more pieces fit an order line of `ordered` pieces of
// which `packed` are already in boxes: qtde ≤ ordered + allowance − packed.
// A quantity that is not above zero never fits.
bool FitsOrderLine(double qtde, double ordered, double packed, double percent);

// One row of a box: net (PESO) and gross (PESO_B) weight of its pieces.
struct BoxRowWeight {
  double peso = 0;
  double pesoBruto = 0;
};

// The weights of a box: net = sum of the rows' net weights; gross = the
// box type's tare + sum of the rows' gross weights.
struct BoxWeights {
  double liquido = 0;
  double bruto = 0;
};
BoxWeights PesosDaCaixa(double tara, const std::vector<BoxRowWeight>& rows);

}  // namespace navro::services::expedicao
