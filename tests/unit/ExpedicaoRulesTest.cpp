// The arithmetic of packing: tolerance over an order line and box weights.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Services/ExpedicaoRules.h"

namespace navro::services::expedicao {
namespace {

TEST(ExpedicaoRules, ToleranceIsTheWholePartOfThePercentOfTheLine) {
  struct Case {
    double percent, ordered, allowance;
  } cases[] = {
      {10, 20, 2}, {10, 25, 2}, {10, 9, 0}, {0, 20, 0}, {-5, 20, 0},
      {29, 100, 29},  // 0.29 × 100 would floor to 28
      {7, 100, 7},    {12.5, 8, 1}, {10, 0, 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Allowance(c.percent, c.ordered), c.allowance) << c.percent << "% of " << c.ordered;
}

TEST(ExpedicaoRules, AScanFitsTheOpenQuantityPlusTolerance) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    double qtde, ordered, packed, percent;
    bool fits;
  } cases[] = {
      {21, 20, 0, 10, true},   // below the limit of 22
      {22, 20, 0, 10, true},   // at the limit
      {23, 20, 0, 10, false},  // above
      {2, 20, 20, 10, true},   // the tolerance alone
      {3, 20, 20, 10, false},
      {1, 20, 22, 10, false},  // nothing left
      {5, 5, 0, 0, true},      {5.5, 5, 0, 0, false},
      {0, 20, 0, 10, false},   // nothing to pack
      {-1, 20, 0, 10, false},  // a negative scan never returns pieces
      {nan, 20, 0, 10, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FitsOrderLine(c.qtde, c.ordered, c.packed, c.percent), c.fits)
        << c.qtde << " into " << c.ordered << " with " << c.packed << " packed at " << c.percent << "%";
}

TEST(ExpedicaoRules, BoxWeightsAddTheTareToTheGrossOnly) {
  struct Case {
    double tara;
    std::vector<BoxRowWeight> rows;
    double liquido, bruto;
  } cases[] = {
      {0.35, {{0.51, 0.54}, {0.17, 0.18}}, 0.68, 1.07},
      {0, {}, 0, 0},
      {0.6, {}, 0, 0.6},
  };
  for (const auto& c : cases) {
    const BoxWeights w = PesosDaCaixa(c.tara, c.rows);
    EXPECT_NEAR(w.liquido, c.liquido, 1e-9);
    EXPECT_NEAR(w.bruto, c.bruto, 1e-9);
  }
}

}  // namespace
}  // namespace navro::services::expedicao
