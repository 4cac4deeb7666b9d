// Free field, nosso número, bar code and digitable line per bank.
//
// Published examples: none of the banks' own documents could be consulted
// here, so each bank is checked against its rule with hand-checked free
// fields (composition spelled out per case); the check digits and the line
// are covered by BoletoCheckDigitsTest. The Bradesco case also equals the
// output of an independent open-source implementation (BoletoPhp's example
// slip: agency 1100, portfolio 06, number 789, account 0102003).
#include <gtest/gtest.h>

#include "Slip.h"

namespace vxboleto {
namespace {

struct BankCase {
  const char* name;
  const char* bank;
  SlipAccount account;
  const char* dueDate;
  const char* amount;
  const char* freeField;  // positions 20-44 of the bar code
  const char* barCode;
  const char* line;
  const char* nossoNumero;
};

SlipAccount Account(const char* agencia, const char* agenciaDigito, const char* conta, const char* carteira,
                    const char* convenio, const char* cedente, const char* nosso, const char* modalidade = "") {
  SlipAccount a;
  a.agencia = agencia, a.agenciaDigito = agenciaDigito, a.conta = conta, a.carteira = carteira;
  a.convenio = convenio, a.codigoCedente = cedente, a.nossoNumero = nosso, a.modalidade = modalidade;
  return a;
}

TEST(BoletoBanks, SlipPerBank) {
  const BankCase cases[] = {
      {"Bradesco: agency+portfolio+number(11)+account(7)+0", "237",
       Account("1100", "0", "0102003", "06", "", "", "789"), "16/06/2016", "289,90",
       "1100" "06" "00000000789" "0102003" "0",
       "23794682700000289901100060000000078901020030", "23791100066000000007989010200304468270000028990",
       "06/00000000789-9"},
      {"Banco do Brasil, convênio 7: 000000+convênio+sequence(10)+portfolio", "001",
       Account("1234", "5", "12345678", "18", "1234567", "", "123"), "10/03/2025", "100,00",
       "000000" "1234567" "0000000123" "18",
       "00196101600000100000000001234567000000012318", "00190000090123456700400000123182610160000010000",
       "12345670000000123"},
      {"Banco do Brasil, convênio 6: convênio+sequence(5)+agency+account(8)+portfolio", "001",
       Account("1234", "5", "123456", "18", "123456", "", "123"), "10/03/2025", "100,00",
       "123456" "00123" "1234" "00123456" "18",
       "00198101600000100001234560012312340012345618", "00191234546001231234800123456188810160000010000",
       "12345600123-4"},
      {"Santander: 9+beneficiary(7)+number(12)+digit+IOF 0+portfolio", "033",
       Account("1234", "5", "", "101", "", "1234567", "123456789012"), "10/03/2025", "100,00",
       "9" "1234567" "123456789012" "3" "0" "101",
       "03398101600000100009123456712345678901230101", "03399123475671234567989012301019810160000010000",
       "123456789012-3"},
      {"Caixa SIGCB: beneficiary+digit+number 3-5, 1, 6-8, 4, 9-17 + digit", "104",
       Account("1234", "5", "", "1", "", "123456", "123456789012345"), "10/03/2025", "100,00",
       "123456" "0" "123" "1" "456" "4" "789012345" "0",
       "10491101600000100001234560123145647890123450", "10491234566012314564578901234506110160000010000",
       "14123456789012345-8"},
      {"Itaú: portfolio+number+DAC+agency+account+DAC+000", "341",
       Account("0057", "0", "12345", "109", "", "", "12345678"), "10/03/2025", "100,00",
       "109" "12345678" "0" "0057" "12345" "7" "000",
       "34192101600000100001091234567800057123457000", "34191091233456780005671234570001210160000010000",
       "109/12345678-0"},
      {"Sicredi: 1+1+number+digit+cooperative+post+beneficiary+1+0+digit", "748",
       Account("0100", "05", "", "", "", "12345", "25200001"), "10/03/2025", "100,00",
       "1" "1" "25200001" "3" "0100" "05" "12345" "1" "0" "9",
       "74891101600000100001125200001301000512345109", "74891125290000130100105123451097110160000010000",
       "25/200001-3"},
      {"Sicoob: portfolio+cooperative+modality+client(7)+number+digit+001", "756",
       Account("3069", "", "", "1", "", "225", "3", "01"), "06/05/2016", "97,50",
       "1" "3069" "01" "0000225" "0000003" "5" "001",
       "75694678600000097501306901000022500000035001", "75691306980100002250700000350017467860000009750",
       "0000003-5"},
  };
  for (const auto& c : cases) {
    SlipCodes codes = ComputeSlip(c.bank, c.account, c.dueDate, c.amount);
    ASSERT_EQ(codes.error, "") << c.name;
    EXPECT_EQ(codes.barCode.substr(19), c.freeField) << c.name;
    EXPECT_EQ(codes.barCode, c.barCode) << c.name;
    EXPECT_EQ(codes.digitableLine, c.line) << c.name;
    EXPECT_EQ(codes.nossoNumero, c.nossoNumero) << c.name;
  }
}

TEST(BoletoBanks, BancoBrasilTakesTheNossoNumeroWithOrWithoutItsConvenio) {
  SlipAccount bare = Account("1234", "5", "123456", "18", "123456", "", "123");
  SlipAccount prefixed = Account("1234", "5", "123456", "18", "123456", "", "12345600123");
  EXPECT_EQ(ComputeSlip("001", bare, "10/03/2025", "1").barCode,
            ComputeSlip("001", prefixed, "10/03/2025", "1").barCode);
}

TEST(BoletoBanks, RefusesInsteadOfAWrongBarCode) {
  struct Case {
    const char* name;
    const char* bank;
    SlipAccount account;
    const char* amount;
    const char* errorPart;
  };
  const SlipAccount bradesco = Account("1100", "0", "0102003", "06", "", "", "789");
  auto with = [](SlipAccount a, auto change) {
    change(a);
    return a;
  };
  const Case cases[] = {
      {"unknown bank", "999", bradesco, "1,00", "banco não suportado"},
      {"bank not a number", "A23", bradesco, "1,00", "banco não suportado"},
      {"no bank", "", bradesco, "1,00", "banco não suportado"},
      {"amount over the field", "237", bradesco, "100000000,00", "acima do limite"},
      {"malformed amount", "237", bradesco, "12,3x", "valor do documento inválido"},
      {"agency with letters", "237", with(bradesco, [](auto& a) { a.agencia = "11A0"; }), "1", "agência inválid"},
      {"agency too long", "237", with(bradesco, [](auto& a) { a.agencia = "12345"; }), "1", "agência inválid"},
      {"empty agency", "237", with(bradesco, [](auto& a) { a.agencia = ""; }), "1", "agência inválid"},
      {"account too long", "237", with(bradesco, [](auto& a) { a.conta = "12345678"; }), "1", "conta corrente inválid"},
      {"account with separator", "237", with(bradesco, [](auto& a) { a.conta = "0102-003"; }), "1",
       "conta corrente inválid"},
      {"nosso número too long", "237", with(bradesco, [](auto& a) { a.nossoNumero = "123456789012"; }), "1",
       "nosso número inválid"},
      {"BB convênio of 5 digits", "001", Account("1234", "5", "123456", "18", "12345", "", "1"), "1",
       "convênio inválido"},
      {"BB convênio with letters", "001", Account("1234", "5", "123456", "18", "12A456", "", "1"), "1",
       "convênio inválido"},
      {"BB sequence longer than the convênio leaves", "001",
       Account("1234", "5", "123456", "18", "123456", "", "123456"), "1", "nosso número inválido"},
      {"Santander without beneficiary", "033", Account("1234", "5", "", "101", "", "", "1"), "1",
       "código do beneficiário inválido"},
      {"Caixa portfolio unknown", "104", Account("1", "", "", "XX", "", "123456", "1"), "1", "carteira inválida"},
      {"Caixa 17-digit number of modality 3", "104", Account("1", "", "", "", "", "123456", "34000000000000001"),
       "1", "nosso número inválido"},
      {"Itaú portfolio of another layout", "341", Account("0057", "0", "12345", "198", "", "", "1"), "1",
       "carteira não suportada"},
      {"Sicredi post too long", "748", Account("0100", "123", "", "", "", "12345", "1"), "1", "posto"},
      {"Sicoob client code too long", "756", Account("3069", "", "", "1", "", "12345678", "1"), "1",
       "código do beneficiário inválido"},
  };
  for (const auto& c : cases) {
    SlipCodes codes = ComputeSlip(c.bank, c.account, "10/03/2025", c.amount);
    EXPECT_NE(codes.error.find(c.errorPart), std::string::npos) << c.name << ": " << codes.error;
    EXPECT_EQ(codes.barCode, "") << c.name;
    EXPECT_EQ(codes.digitableLine, "") << c.name;
  }
}

}  // namespace
}  // namespace vxboleto
