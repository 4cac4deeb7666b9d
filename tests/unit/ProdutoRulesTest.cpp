// The pure rules of product saves: colour lists, code masks and sequences,
// and the audit texts.
#include <gtest/gtest.h>

#include <stdexcept>

#include "Services/ProdutoRules.h"

namespace navro::services::produto {
namespace {

using Strings = std::vector<std::string>;

TEST(ProdutoRules, ColourListsFromTheBodyText) {
  struct Case {
    const char* text;
    Strings cores;
  } cases[] = {
      {R"(["01","02"])", {"01", "02"}},
      {"01,02", {"01", "02"}},
      {R"([1,"AZ"])", {"1", "AZ"}},
      {R"(["01","","02"])", {"01", "", "02"}},  // blanks stay; the callers skip them
      {"[]", {}},
      {"", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(ListaDeCores(c.text), c.cores) << c.text;
}

TEST(ProdutoRules, SemicolonListsDropBlankEntriesAndKeepCase) {
  EXPECT_EQ(ListaSemBrancos("a;;b"), (Strings{"a", "b"}));
  EXPECT_EQ(ListaSemBrancos(" 01 ; ;02;"), (Strings{"01", "02"}));
  EXPECT_EQ(ListaSemBrancos(";;"), Strings{});
}

TEST(ProdutoRules, CodeLengthOnlyFromAParameterBeginningWithADigit) {
  struct Case {
    const char* param;
    std::optional<int> tamanho;
  } cases[] = {{"6", 6}, {" 3 ", 3}, {"0", 0}, {"", std::nullopt}, {"N", std::nullopt}, {"-3", std::nullopt}};
  for (const auto& c : cases) EXPECT_EQ(TamanhoDoCodigo(c.param), c.tamanho) << '"' << c.param << '"';
  EXPECT_THROW(TamanhoDoCodigo("6X"), std::runtime_error);
}

TEST(ProdutoRules, CodesGeneratedWithMasks) {
  const CamposDoCodigo campos{"01", "7", "L1", "V24", "E", "F"};
  struct Case {
    const char* mascara;
    int tamanho;
    std::optional<std::string> ultima;  // the highest sequence already used after the prefix
    const char* codigo;
  } cases[] = {
      {"GM", 3, std::nullopt, "017000"},  // the first sequence of a prefix is 0
      {"GM", 3, "000", "017001"},         // the next creation
      {"GM", 3, " 41", "017042"},         // trimmed
      {"GM", 3, "999", "0171000"},        // grows past the length rather than repeat
      {"N", 6, std::nullopt, "000000"},   // "N" adds nothing
      {"CLEF", 2, "07", "V24L1EF08"},
      {"GXM", 2, std::nullopt, "01700"},  // unknown letters add nothing
      {"gm", 2, std::nullopt, "00"},      // the letters are upper case
  };
  for (const auto& c : cases) {
    const std::string prefixo = PrefixoDoCodigo(c.mascara, campos);
    EXPECT_EQ(prefixo + PrimeiraSequencia(c.ultima, c.tamanho), c.codigo) << c.mascara;
  }
}

TEST(ProdutoRules, TakenSequencesMoveOnAndLettersStopTheGeneration) {
  EXPECT_EQ(ProximaSequencia("000", 3), "001");
  EXPECT_EQ(ProximaSequencia("009", 3), "010");
  EXPECT_EQ(ProximaSequencia("41", 4), "0042");
  const std::string message = "Sequencial do código com letras 0A1. O código deve ser cadastrado manualmente.";
  for (auto call : {+[] { PrimeiraSequencia(std::string("0A1"), 3); }, +[] { ProximaSequencia("0A1", 3); }}) {
    try {
      call();
      ADD_FAILURE() << "no failure";
    } catch (const std::runtime_error& e) {
      EXPECT_EQ(e.what(), message);
    }
  }
  EXPECT_THROW(PrimeiraSequencia(std::string(""), 3), std::runtime_error);  // the code is the bare prefix
}

TEST(ProdutoRules, AuditTexts) {
  const ProdutoAuditado p{"000123", "ATIVO", "S", "S", "12.5", "001", "01"};
  EXPECT_EQ(TextoLogProduto(true, p),
            "INCLUSAO PRODUTO(PRODUTOORDEM) COD.: 000123 STATUS: ATIVO ATIVO: S CONT. ESTOQUE: S CUSTO: 12.5 "
            "GRUPO: 001 FAIXA TAM: 01");
  EXPECT_EQ(TextoLogProduto(false, p).rfind("ALTERACAO PRODUTO(PRODUTOORDEM) COD.: 000123 ", 0), 0u);

  // Cut at 150 characters, never inside one.
  ProdutoAuditado longo = p;
  longo.status = std::string(200, 'A');
  EXPECT_EQ(TextoLogProduto(true, longo).size(), 150u);
  longo.status = std::string(97, 'A') + "ÇÃO" + std::string(60, 'B');
  const std::string cut = TextoLogProduto(true, longo);
  EXPECT_EQ(cut.size(), 151u);  // the 150th character is the two-byte "Ç"
  EXPECT_EQ(cut.substr(cut.size() - 4), "AAÇ");

  EXPECT_EQ(TextoLogPrototipo(true, "0007", "EM DESENVOLVIMENTO"), "INCLUSAO CODIGO 0007 STATUS EM DESENVOLVIMENTO");
  EXPECT_EQ(TextoLogPrototipo(false, "0007", std::string(200, 'X')).size(), 229u);  // not cut

  EXPECT_EQ(TextoLogBarra("000001", "01", "P", "789", std::nullopt, "28"),
            "ALTERACAO DE CODIGO DE BARRAS PRODUTO 000001 COR 01 TAM P BARRA 789 BARRRA28 28");
  EXPECT_EQ(TextoLogBarra("000001", "01", "P", std::string(200, '9'), "X", "Y").size(), 150u);
}

}  // namespace
}  // namespace navro::services::produto
