// Check-digit routines, due-date factor and amount field of the slip engine.
#include <gtest/gtest.h>

#include "BarCode.h"
#include "CheckDigits.h"
#include "Fields.h"

namespace vxboleto {
namespace {

struct DigitCase {
  const char* digits;
  char expected;
};

TEST(BoletoCheckDigits, Modulo10) {
  // Hand-checked: weights 2,1 from the right, two-digit products add digits.
  const DigitCase cases[] = {
      {"0019373700", '4'},  // 0,0,14→5,3,14→5,3,18→9,1,0,0 = 26 → 4
      {"0", '0'},
      {"5", '9'},           // 10 → 1 → 9
      {"1", '8'},           // 2 → 8
      {"9", '1'},           // 18 → 9 → 1
      {"00000000", '0'},
  };
  for (const auto& c : cases) EXPECT_EQ(Modulo10(c.digits), c.expected) << c.digits;
}

TEST(BoletoCheckDigits, Modulo11Variants) {
  struct Case {
    const char* digits;
    char barCode, zeroAbove9, bancoBrasil;
  };
  // Remainders with weights 2..9 from the right: "1" → 2, "5" → 10, "6" → 1, "0" → 0.
  const Case cases[] = {
      {"1", '9', '9', '9'},  // 11-2 = 9 everywhere
      {"5", '1', '1', '1'},  // 11-10 = 1
      {"6", '1', '0', 'X'},  // 11-1 = 10
      {"0", '1', '0', '0'},  // 11-0 = 11
      {"123456", '1', '0', '0'},  // 2*6+3*5+4*4+5*3+6*2+7*1 = 77, remainder 0
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BarCodeCheckDigit(c.digits), c.barCode) << c.digits;
    EXPECT_EQ(Modulo11ZeroAbove9(c.digits), c.zeroAbove9) << c.digits;
    EXPECT_EQ(Modulo11BancoBrasil(c.digits), c.bancoBrasil) << c.digits;
  }
}

TEST(BoletoCheckDigits, BradescoAndSicoobNossoNumero) {
  // Bradesco, weights 2..7 from the right over portfolio + number.
  const DigitCase bradesco[] = {
      {"00", '0'},             // remainder 0
      {"0000000000006", 'P'},  // 12 → remainder 1
      {"0000000000005", '1'},  // 10 → 11-10
      {"0000000000001", '9'},  // 2 → 9
      {"1000000", '9'},        // weight 7 wraps to 2 at the 7th digit: 2 → 9
  };
  for (const auto& c : bradesco) EXPECT_EQ(Modulo11Bradesco(c.digits), c.expected) << c.digits;

  // Sicoob, weights 3,1,9,7 from the left; remainder 0 or 1 gives 0.
  const DigitCase sicoob[] = {
      {"1", '8'},        // 3 → 8
      {"01", '0'},       // 1 → 0
      {"0000000000000000000", '0'},
      {"001", '2'},      // 9 → 2
      {"0001", '4'},     // 7 → 4
      {"00001", '8'},    // weight 3 again → 8
  };
  for (const auto& c : sicoob) EXPECT_EQ(Modulo11Sicoob(c.digits), c.expected) << c.digits;
}

TEST(BoletoDueDateFactor, CountsDaysAndRollsOverAfter9999) {
  struct Case {
    const char* date;
    const char* factor;
  };
  // The first five rows are the factor/date correlation table of the
  // interbank standard (FEBRABAN), as reproduced in "A linha digitável do
  // boleto bancário" (mhemann.com.br, 2011).
  const Case cases[] = {
      {"03/07/2000", "1000"}, {"05/07/2000", "1002"}, {"01/05/2002", "1667"},
      {"17/11/2010", "4789"}, {"21/02/2025", "9999"},
      {"22/02/2025", "1000"},  // roll-over: the count restarts at 1000
      {"23/02/2025", "1001"},
      {"2025-02-22", "1000"},  {"2025-02-21T10:00:00", "9999"}, {"2025-02-22 00:00", "1000"},
      {"13/10/2049", "9999"},  // 8999 days after 22/02/2025: end of the second cycle
      {"14/10/2049", "1000"},
      {"", "0000"},  // no due date
  };
  for (const auto& c : cases) {
    Result r = DueDateFactor(c.date);
    EXPECT_TRUE(r.ok()) << c.date << ": " << r.error;
    EXPECT_EQ(r.value, c.factor) << c.date;
  }
  for (const char* bad : {"02/07/2000", "31/02/2025", "2025/02/22", "22-02-2025", "abc", "22/02/25",
                          "22/02/2025x", "00/01/2025"}) {
    Result r = DueDateFactor(bad);
    EXPECT_FALSE(r.ok()) << bad;
    EXPECT_TRUE(r.value.empty()) << bad;
  }
}

TEST(BoletoAmountField, CentsInTenDigitsRefusingAboveTheRange) {
  struct Case {
    const char* amount;
    const char* field;
  };
  const Case cases[] = {
      {"1234,56", "0000123456"},   {"1234.56", "0000123456"},    {"1.234,56", "0000123456"},
      {"1,234.56", "0000123456"},  {"1234", "0000123400"},       {"1234,5", "0000123450"},
      {"0,01", "0000000001"},      {"", "0000000000"},           {" 10,00 ", "0000001000"},
      {"1.234.567", "0123456700"}, {"99999999,99", "9999999999"}, {"099999999,99", "9999999999"},
  };
  for (const auto& c : cases) {
    Result r = AmountField(c.amount);
    EXPECT_TRUE(r.ok()) << c.amount << ": " << r.error;
    EXPECT_EQ(r.value, c.field) << c.amount;
  }
  Result over = AmountField("100000000,00");
  EXPECT_FALSE(over.ok());
  EXPECT_NE(over.error.find("acima do limite"), std::string::npos) << over.error;
  for (const char* bad : {"-1,00", "1,234", "1,2,3", "abc", "12a", ",", "1.234,567", "1e5"})
    EXPECT_FALSE(AmountField(bad).ok()) << bad;
}

TEST(BoletoBarCode, GeneralDigitAndDigitableLine) {
  // Each line field ends with its modulo-10 digit; field 4 is the bar code's
  // general digit; field 5 is factor and amount.
  std::string barCode = AssembleBarCode("237", "6827", "0000028990", "1100060000000078901020030");
  EXPECT_EQ(barCode, "23794682700000289901100060000000078901020030");
  std::string line = DigitableLine(barCode);
  ASSERT_EQ(line.size(), 47u);
  EXPECT_EQ(line.substr(0, 9), "237911000");
  EXPECT_EQ(line[9], Modulo10(line.substr(0, 9)));
  EXPECT_EQ(line[20], Modulo10(line.substr(10, 10)));
  EXPECT_EQ(line[31], Modulo10(line.substr(21, 10)));
  EXPECT_EQ(line[32], barCode[4]);
  EXPECT_EQ(line.substr(33), barCode.substr(5, 14));
}

}  // namespace
}  // namespace vxboleto
