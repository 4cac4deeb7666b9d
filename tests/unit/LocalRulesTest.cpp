// The pure rules of storage places: bar codes of each kind of goods, the
// place type a kind needs, the scan toggle and the invoice key.
#include <gtest/gtest.h>

#include "Services/LocalRules.h"

namespace navro::services::local {
namespace {

// Only the exact upper-case codes listed as valid are scan kinds. MAT, PRO and PAD all need an EST
// place, while EXP and PCP need a place of their own code. Invalid kinds also return an empty
// required type, the same as TNG, so that result alone cannot tell the two apart.
TEST(LocalRules, KindsAndThePlaceTypeEachNeeds) {
  struct Case {
    const char* tipo;
    bool valido;
    const char* exigido;
  } cases[] = {
      {"EXP", true, "EXP"}, {"PCP", true, "PCP"}, {"MAT", true, "EST"}, {"PRO", true, "EST"},
      {"PAD", true, "EST"}, {"TNG", true, ""},    // a dyeing lot goes into any place
      {"EST", false, ""},   {"exp", false, ""},   {"", false, ""},      {"EXPX", false, ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TipoScanValido(c.tipo), c.valido) << c.tipo;
    EXPECT_EQ(TipoLocalExigido(c.tipo), c.exigido) << c.tipo;
  }
}

// PartesBarra splits on '*' and returns exactly count pieces. Missing pieces are empty strings and
// extra pieces are dropped, so "a*b*c" with 2 gives a and b.
TEST(LocalRules, BarCodePieces) {
  using V = std::vector<std::string>;
  struct Case {
    const char* barra;
    std::size_t count;
    V parts;
  } cases[] = {
      {"00001*000001", 2, {"00001", "000001"}}, {"00001", 2, {"00001", ""}},  {"00001*", 2, {"00001", ""}},
      {"*7", 2, {"", "7"}},                     {"a*b*c", 2, {"a", "b"}},     {"", 3, {"", "", ""}},
  };
  for (const auto& c : cases) EXPECT_EQ(PartesBarra(c.barra, c.count), c.parts) << c.barra;

  // A package code fills numero, setor, parte, mov and pacote from its first five star-separated
  // pieces. mov is read as an integer allowing surrounding blanks, and it is 0 when its piece is
  // missing or not a number.
  struct Pacote {
    const char* barra;
    BarraPacote lido;
  } pacotes[] = {
      {"000010*01*1*1*0001", {"000010", "01", "1", 1, "0001"}},
      {"000010*01*1*1*0001*resto", {"000010", "01", "1", 1, "0001"}},  // beyond the package: ignored
      {"000010*01*1*X*0001", {"000010", "01", "1", 0, "0001"}},         // movement no number: 0
      {"000010*01*1* 12 *0001", {"000010", "01", "1", 12, "0001"}},
      {"000010*01", {"000010", "01", "", 0, ""}},
  };
  for (const auto& c : pacotes) {
    const BarraPacote b = LerBarraPacote(c.barra);
    EXPECT_EQ(b.numero, c.lido.numero) << c.barra;
    EXPECT_EQ(b.setor, c.lido.setor) << c.barra;
    EXPECT_EQ(b.parte, c.lido.parte) << c.barra;
    EXPECT_EQ(b.mov, c.lido.mov) << c.barra;
    EXPECT_EQ(b.pacote, c.lido.pacote) << c.barra;
  }
}

// Only text with at least two stars gives a value, taking code, cor and tam from the first three
// pieces, where empty pieces stay empty strings. With fewer stars no value is returned.
TEST(LocalRules, ProductByCodeOnlyWithTwoStars) {
  struct Case {
    const char* barra;
    bool porCodigo;
    const char *codigo, *cor, *tam;
  } cases[] = {
      {"000001*000001*P", true, "000001", "000001", "P"},
      {"000001*000001*P*9", true, "000001", "000001", "P"},
      {"000001**", true, "000001", "", ""},
      {"000001*000001", false, "", "", ""},  // one star: a bar code
      {"7890000000011", false, "", "", ""},
  };
  for (const auto& c : cases) {
    const auto p = ProdutoPorCodigo(c.barra);
    ASSERT_EQ(p.has_value(), c.porCodigo) << c.barra;
    if (!p) continue;
    EXPECT_EQ(p->codigo, c.codigo) << c.barra;
    EXPECT_EQ(p->cor, c.cor) << c.barra;
    EXPECT_EQ(p->tam, c.tam) << c.barra;
  }
}

// Lot length is counted in characters, so "LOTEÇÃ" passes with six characters in eight bytes.
// Valid lengths run from 6 to 15, and "000000" is refused even though its length fits.
TEST(LocalRules, MaterialLotsAndTheToggle) {
  struct Lote {
    const char* lote;
    bool valido;
  } lotes[] = {{"12345", false},        {"123456", true},          {"000000", false},
               {"123456789012345", true}, {"1234567890123456", false}, {"LOTEÇÃ", true}};  // characters, not bytes
  for (const auto& c : lotes) EXPECT_EQ(LoteMaterialValido(c.lote), c.valido) << c.lote;

  // A place that is empty or only blanks means the item has no place, so the scanned place is
  // returned. If the item already has a place, the same one or another, the result is empty.
  EXPECT_EQ(NovoLocal("", "DOCA-02"), "DOCA-02");
  EXPECT_EQ(NovoLocal("   ", "DOCA-02"), "DOCA-02");
  EXPECT_EQ(NovoLocal("DOCA-01", "DOCA-02"), "");  // lying elsewhere: the scan takes it out
  EXPECT_EQ(NovoLocal("DOCA-02", "DOCA-02"), "");
}

// The invoice number is the nine digits that follow the first 25, with leading zeros dropped, so
// 000123456 gives "123456".
TEST(LocalRules, InvoiceNumberOfAnElectronicInvoiceKey) {
  //                  UF AAMM CNPJ           mod ser   nNF       tpEmis cNF      DV
  const std::string key = "35" "2403" "12345678000190" "55" "001" "000123456" "1" "12345678" "9";
  ASSERT_EQ(key.size(), 44u);
  // Surrounding blanks are trimmed, but any other length than 44, or any non-digit character,
  // gives no number.
  struct Case {
    std::string chave;
    std::optional<std::string> numero;
  } cases[] = {
      {key, "123456"},
      {"  " + key + " ", "123456"},
      {key.substr(0, 43), std::nullopt},
      {key + "0", std::nullopt},
      {key.substr(0, 30) + "A" + key.substr(31), std::nullopt},
      {key.substr(0, 30) + "'" + key.substr(31), std::nullopt},
      {"", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(NumeroDaChaveNFe(c.chave), c.numero) << c.chave;
}

// A dot or a comma is accepted as the decimal mark, and surrounding blanks are allowed. Only a
// finite value above zero is returned; zero, negatives, text, empty input and the overflowing
// 1e999 give no value.
TEST(LocalRules, ScanQuantities) {
  struct Case {
    const char* text;
    std::optional<double> qtde;
  } cases[] = {{"2", 2.0},          {"2.5", 2.5},          {"2,5", 2.5},          {" 3 ", 3.0},
               {"0", std::nullopt}, {"-1", std::nullopt},  {"abc", std::nullopt}, {"", std::nullopt},
               {"1e999", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(QuantidadeScan(c.text), c.qtde) << c.text;
}

}  // namespace
}  // namespace navro::services::local
