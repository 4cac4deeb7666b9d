// The decisions of moving production-order pieces to the next sector: the
// destination sector, the expected return date and the share of each lot.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Services/OPRules.h"

namespace navro::services::op {
namespace {

TEST(OPRules, DestinationSector) {
  // FlowSector is given as a code and two flags; the comment on the free flow reads the first flag
  // as taking pieces freely and the second as having passed some on.
  const std::vector<FlowSector> fixed = {{"010"}, {"020"}, {"030"}};
  // 020 and 030 take pieces freely; 020 has already passed some on.
  const std::vector<FlowSector> free = {{"010", false, true}, {"020", true, true}, {"030", true, false}};
  const std::vector<FlowSector> allMoved = {{"010", false, true}, {"020", true, true}, {"030", true, true}};
  const std::vector<FlowSector> lastFixed = {{"010", true, true}, {"020", false, true}};
  // In a fixed flow the destination is the sector after atual, and a sector outside the flow gives
  // none. The last sector gives none when baixar is set and throws otherwise. With free routing, a
  // free sector not yet moved is chosen, skipping the current one; when none is left, the cases
  // fall back to 020.
  struct Case {
    const char* name;
    const std::vector<FlowSector>* flow;
    bool freeRouting;
    const char* atual;
    bool baixar;
    std::optional<std::string> destino;
    bool refused = false;
  } cases[] = {
      {"middle sector of a fixed flow", &fixed, false, "010", false, "020"},
      {"sector before the last", &fixed, false, "020", false, "030"},
      {"outside workshop, not in the flow", &fixed, false, "099", false, std::nullopt},
      {"last sector closes the order", &fixed, false, "030", true, std::nullopt},
      {"last sector without closing", &fixed, false, "030", false, std::nullopt, true},
      {"free: first free sector not yet moved", &free, true, "010", false, "030"},
      {"free: the current sector is skipped", &free, true, "030", true, "020"},
      {"free: all moved, back to the trailing run", &allMoved, true, "010", false, "020"},
      {"free: last sector not free-routing", &lastFixed, true, "010", false, "020"},
      {"free: last sector without closing", &free, true, "030", false, std::nullopt, true},
  };
  for (const auto& c : cases) {
    // The inner catch checks the exact message and then rethrows, so EXPECT_THROW still sees a
    // std::runtime_error.
    if (c.refused) {
      EXPECT_THROW(
          try { NextSector(*c.flow, c.freeRouting, c.atual, c.baixar); } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "último setor do fluxo, impossível continuar.");
            throw;
          },
          std::runtime_error)
          << c.name;
      continue;
    }
    EXPECT_EQ(NextSector(*c.flow, c.freeRouting, c.atual, c.baixar), c.destino) << c.name;
  }
}

// Each day of lead time steps to the next working day. diasSemana 5 counts weekdays, 6 adds
// Saturday and 7 counts every day. A lead time of zero or less returns the start itself. Twenty
// weekdays from this Thursday land on a Thursday four weeks later, across the month end.
TEST(OPRules, ExpectedReturnCountsWorkingDays) {
  const utils::Date thursday{2024, 6, 6};
  struct Case {
    int dias, diasSemana;
    utils::Date expected;
  } cases[] = {
      {3, 5, {2024, 6, 11}},   // Friday, Monday, Tuesday
      {3, 6, {2024, 6, 10}},   // Friday, Saturday, Monday
      {3, 7, {2024, 6, 9}},    // Friday, Saturday, Sunday
      {0, 5, thursday},        // no lead time: today
      {-2, 5, thursday},
      {1, 0, {2024, 6, 10}},   // no working day configured: Mondays
      {5, 5, {2024, 6, 13}},   // across a weekend
      {20, 5, {2024, 7, 4}},   // across a month end
  };
  for (const auto& c : cases)
    EXPECT_EQ(ExpectedReturn(thursday, c.dias, c.diasSemana), c.expected) << c.dias << " " << c.diasSemana;
}

// Allocate fills lots in order, each up to its saldo, placing qtde first, then quantI, then quant2
// into the room left. For example, {4,4} with 3, 2, 2 puts 3 and 1 into lot 0 and 1 and 2 into lot
// 1. When not everything fits, what did fit stays placed and false is returned.
TEST(OPRules, AllocationFillsTheLotsInOrder) {
  struct Case {
    const char* name;
    std::vector<int> saldos;
    int qtde, quantI, quant2;
    bool fits;
    std::vector<LotShare> shares;  // saldo, qtde, quantI, quant2
  } cases[] = {
      {"ten over two lots of six", {6, 6}, 10, 0, 0, true, {{6, 6, 0, 0}, {6, 4, 0, 0}}},
      {"good first, then the others", {6}, 5, 2, 0, false, {{6, 5, 1, 0}}},
      {"all three kinds", {4, 4}, 3, 2, 2, true, {{4, 3, 1, 0}, {4, 0, 1, 2}}},
      {"exact fit", {2}, 2, 0, 0, true, {{2, 2, 0, 0}}},
      {"nothing asked", {2}, 0, 0, 0, true, {{2, 0, 0, 0}}},
      {"no lots", {}, 1, 0, 0, false, {}},
  };
  for (const auto& c : cases) {
    std::vector<LotShare> lots;
    // Only saldo is given, so every lot starts with all three quantities at zero.
    for (int s : c.saldos) lots.push_back({s});
    EXPECT_EQ(Allocate(lots, c.qtde, c.quantI, c.quant2), c.fits) << c.name;
    ASSERT_EQ(lots.size(), c.shares.size()) << c.name;
    for (size_t i = 0; i < lots.size(); ++i) {
      EXPECT_EQ(lots[i].qtde, c.shares[i].qtde) << c.name << " lot " << i;
      EXPECT_EQ(lots[i].quantI, c.shares[i].quantI) << c.name << " lot " << i;
      EXPECT_EQ(lots[i].quant2, c.shares[i].quant2) << c.name << " lot " << i;
    }
  }
}

// Amounts add to what earlier calls placed. 4 then 5 over {6,6} fills lot 0 and puts 3 in lot 1,
// leaving room for 3, so a further 4 fails.
TEST(OPRules, ASecondItemTakesOnlyWhatTheFirstLeft) {
  std::vector<LotShare> lots = {{6}, {6}};
  ASSERT_TRUE(Allocate(lots, 4, 0, 0));
  ASSERT_TRUE(Allocate(lots, 5, 0, 0));
  EXPECT_EQ(lots[0].qtde, 6);
  EXPECT_EQ(lots[1].qtde, 3);
  EXPECT_FALSE(Allocate(lots, 4, 0, 0));
}

}  // namespace
}  // namespace navro::services::op
