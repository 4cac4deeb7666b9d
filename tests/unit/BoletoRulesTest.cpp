// The slip texts built without database, and the agency/account split of the
// bank-slip component.
#include <gtest/gtest.h>

#include "Components/VXBoleto.h"
#include "Components/VXBoletoConta.h"
#include "Services/BoletoRules.h"
#include "Utils/Formatters.h"

namespace navro {
namespace {

TEST(VXBoletoConta, SplitsAtTheFirstSeparatorFoundInOrderHyphenPointSlash) {
  struct Case {
    const char* value;
    const char* numero;
    const char* digito;
  } cases[] = {
      {"1234-5", "1234", "5"},   {"1234.5", "1234", "5"},   {"1234/5", "1234", "5"},
      {"1234", "1234", "0"},     {"12.34-5", "12.34", "5"}, {"1-2-3", "1", "2-3"},
      {"12/3.4", "12/3", "4"},   {"", "", "0"},             {"1234-", "1234", ""},
  };
  for (const auto& c : cases) {
    const auto parts = components::SplitNumeroDigito(c.value);
    EXPECT_EQ(parts.numero, c.numero) << c.value;
    EXPECT_EQ(parts.digito, c.digito) << c.value;
  }
}

TEST(VXBoletoConta, JoinsTheDigitOnlyWhenItIsNotBlank) {
  EXPECT_EQ(components::JoinNumeroDigito("1234", "0"), "1234-0");
  EXPECT_EQ(components::JoinNumeroDigito("1234", "X"), "1234-X");
  EXPECT_EQ(components::JoinNumeroDigito("1234", " "), "1234");
  EXPECT_EQ(components::JoinNumeroDigito("1234", ""), "1234");
}

TEST(VXBoletoLoad, AMissingLibraryIsReportedWithTheLoadersText) {
  try {
    components::TVXBoleto boleto("/nonexistent/libvxboleto.so");
    FAIL() << "created without a library";
  } catch (const std::runtime_error& e) {
    const std::string message = e.what();
    const std::string prefix = "Erro na DLL VXBoleto.DLL não pode ser carregada ou não encontrada: ";
    EXPECT_EQ(message.rfind(prefix, 0), 0u) << message;
    EXPECT_NE(message.find("/nonexistent/libvxboleto.so"), std::string::npos) << message;
  }
}

TEST(BoletoRules, AmountsUseTheDecimalComma) {
  struct Case {
    double value;
    const char* shortest;
    const char* twoDecimals;
  } cases[] = {
      {150, "150", "150,00"},      {150.5, "150,5", "150,50"}, {3, "3", "3,00"},
      {0.1, "0,1", "0,10"},        {1234.56, "1234,56", "1234,56"},
      {0.125, "0,125", "0,13"},    {0, "0", "0,00"},           {-0.001, "-0,001", "0,00"},
      {150.0 * (3.0 / 30) * 0.01, "0,15", "0,15"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(services::ValorBoleto(c.value), c.shortest) << c.value;
    EXPECT_EQ(services::ValorDuasCasas(c.value), c.twoDecimals) << c.value;
  }
}

TEST(BoletoRules, EveryFinePlaceholderBecomesTheFineWithTwoDecimals) {
  EXPECT_EQ(services::InstrucaoComMulta("MULTA DE R$ {VALORMULTA} OU {VALORMULTA}", 2.0 * 150 / 100),
            "MULTA DE R$ 3,00 OU 3,00");
  EXPECT_EQ(services::InstrucaoComMulta("SEM MULTA", 3), "SEM MULTA");
  EXPECT_EQ(services::InstrucaoComMulta("{valormulta}", 3), "{valormulta}");
  EXPECT_EQ(services::InstrucaoComMulta("", 3), "");
}

TEST(BoletoRules, NossoNumeroDropsTheFirstOccurrenceOfTheConvenioAsStored) {
  struct Case {
    const char* nrbanco;
    const char* convenio;
    const char* nossoNumero;
  } cases[] = {
      {"12345670000000123", "1234567", "0000000123"},
      {"00012345671234567", "1234567", "0001234567"},
      {"AB123", "ab", "AB123"},
      {"AB123", "AB", "123"},
      {"0000000045", "", "0000000045"},
      {"0000000045", "765.4321", "0000000045"},
      {"", "1234567", ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(services::NossoNumeroSemConvenio(c.nrbanco, c.convenio), c.nossoNumero) << c.nrbanco << " " << c.convenio;
}

TEST(BoletoRules, ConvenioKeepsOnlyItsDigits) {
  EXPECT_EQ(utils::SomenteNumeros("765.4321"), "7654321");
  EXPECT_EQ(utils::SomenteNumeros("123456-7"), "1234567");
  EXPECT_EQ(utils::SomenteNumeros("CONV"), "");
}

TEST(BoletoRules, TheMessageAddsTheNoteAfterANonBlankInstructionBlock) {
  const std::string both = services::InstrucoesBoleto("A", "B");
  EXPECT_EQ(both, "A\r\nB");
  EXPECT_EQ(services::MensagemBoleto(both, "OBS"), "A\r\nB\r\nOBS");
  EXPECT_EQ(services::MensagemBoleto(services::InstrucoesBoleto("", ""), "OBS"), "\r\nOBS");
  EXPECT_EQ(services::MensagemBoleto(services::InstrucoesBoleto("A", ""), ""), "A\r\n\r\n");
}

}  // namespace
}  // namespace navro
