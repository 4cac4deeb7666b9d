// The size grid of the order document and the number formats it prints with.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "Classes/EspelhoPedidoGrade.h"
#include "Classes/EspelhoPedidoLayout.h"
#include "Utils/NumberFormat.h"

namespace navro::classes {
namespace {

// Sizes per product, counting how often each product is asked.
struct Tamanhos {
  std::map<std::string, std::vector<std::string>> porProduto;
  std::map<std::string, int> consultas;
  TTamanhosDoProduto Fn() {
    return [this](const std::string& codigo) {
      ++consultas[codigo];
      return porProduto[codigo];
    };
  }
};

// Text of `n` characters starting with `start`, padded with blanks.
std::string Coluna(std::string start, std::size_t n) { return start + std::string(n - start.size(), ' '); }

TEST(EspelhoPedidoGrade, SizesAndQuantitiesShareSixCharacterColumns) {
  Tamanhos t{{{"A", {"P", "M", "G"}}}};
  std::vector<TItemUpload> itens = {{"00010", "A", "01", "P", 10, 20.0}, {"00010", "A", "01", "G", 5, 22.0}};
  auto grade = MontarGrade("00010", itens, {{"A", "CAMISETA", "01", "BRANCO"}}, t.Fn());
  ASSERT_EQ(grade.size(), 1u);
  const auto& l = grade[0];
  EXPECT_EQ(l.dsTamanho, Coluna("P     M     G", 59 + 3));  // the inserted text adds to the blanks
  EXPECT_EQ(l.dsQuantidade, Coluna("10    0     5", 58 + 4));
  EXPECT_EQ(l.dsTamanho.find('M'), l.dsQuantidade.find('0', 2));
  EXPECT_DOUBLE_EQ(l.quantidade, 15);
  EXPECT_DOUBLE_EQ(l.valor, 10 * 20.0 + 5 * 22.0);
  EXPECT_DOUBLE_EQ(l.preco, 20.0);
  EXPECT_EQ(l.descricao, "CAMISETA");
  EXPECT_EQ(l.dsCor, "BRANCO");
}

TEST(EspelhoPedidoGrade, PairsInUploadOrderWithOneSizeHeaderPerRunOfAProduct) {
  Tamanhos t{{{"A", {"P", "M"}}, {"B", {" GG ", "EXTRA"}}}};
  std::vector<TItemUpload> itens = {
      {"1", "A", "02", "M", 1, 5},   {"1", "A", "01", "P", 2, 5}, {"2", "A", "09", "P", 9, 9},  // order 2 ignored
      {"1", "A", "02", "P", 3, 6},   {"1", "B", "01", "GG", 4, 7}, {"1", "B", "01", "EXTR", 1.5, 8},
      {"1", "B", "01", "XG", 50, 8},  // a size the product does not list
      {"1", "A", "01", "M", 2.5, 5},  // A again after B: a new run, sizes asked again
  };
  std::vector<TProdutoUpload> produtos = {{"A", "PRODUTO A", "01", "BRANCO"}, {"A", "PRODUTO A", "02", "PRETO"}};
  auto grade = MontarGrade("1", itens, produtos, t.Fn());
  ASSERT_EQ(grade.size(), 3u);  // (A,02) (A,01) (B,01): first appearance decides

  EXPECT_EQ(grade[0].cdCor, "02");
  EXPECT_EQ(grade[0].dsCor, "PRETO");
  EXPECT_EQ(grade[0].dsQuantidade, Coluna("3     1", 58 + 2));
  EXPECT_DOUBLE_EQ(grade[0].preco, 5);  // the price of the pair's first item
  EXPECT_DOUBLE_EQ(grade[0].valor, 3 * 6 + 1 * 5);

  EXPECT_EQ(grade[1].cdCor, "01");
  EXPECT_EQ(grade[1].dsTamanho, "");  // same product as the row before
  EXPECT_EQ(grade[1].dsQuantidade, Coluna("2     2,5", 58 + 4));
  EXPECT_DOUBLE_EQ(grade[1].quantidade, 4.5);

  // Sizes trimmed and cut to 4 characters; no product row: empty descriptions.
  EXPECT_EQ(grade[2].dsTamanho, Coluna("GG    EXTR", 59 + 6));
  EXPECT_EQ(grade[2].dsQuantidade, Coluna("4     1,5", 58 + 4));
  EXPECT_DOUBLE_EQ(grade[2].quantidade, 5.5);  // the XG item is left out
  EXPECT_DOUBLE_EQ(grade[2].valor, 4 * 7 + 1.5 * 8);
  EXPECT_EQ(grade[2].descricao, "");
  EXPECT_EQ(t.consultas["A"], 1);
  EXPECT_EQ(t.consultas["B"], 1);
}

TEST(EspelhoPedidoGrade, EdgeCases) {
  Tamanhos t{{{"A", {}}, {"W", {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11"}}}};
  // No items of the order: no rows. A product without sizes: blank texts, zero totals.
  EXPECT_TRUE(MontarGrade("9", {{"1", "A", "01", "P", 1, 1}}, {}, t.Fn()).empty());
  auto semTamanho = MontarGrade("1", {{"1", "A", "01", "P", 1, 1}}, {}, t.Fn());
  ASSERT_EQ(semTamanho.size(), 1u);
  EXPECT_EQ(semTamanho[0].dsQuantidade, std::string(58, ' '));
  EXPECT_DOUBLE_EQ(semTamanho[0].valor, 0);

  // Eleven sizes: the quantity text grows past 60 characters once trimmed
  // (printed smaller); a quantity wider than its column takes the next
  // column's insertion point, so the next quantity lands inside it.
  std::vector<TItemUpload> itens;
  for (int s = 1; s <= 11; ++s) itens.push_back({"1", "W", "01", std::to_string(s), s == 1 ? 1234567.0 : 1.0, 1});
  auto largo = MontarGrade("1", itens, {}, t.Fn());
  ASSERT_EQ(largo.size(), 1u);
  EXPECT_EQ(largo[0].dsQuantidade.substr(0, 14), "12345617    1 ");
  EXPECT_GT(largo[0].dsQuantidade.find_last_not_of(' ') + 1, 60u);
}

TEST(EspelhoPedidoGrade, InsertionCountsCharactersNotBytes) {
  struct Case {
    const char* text;
    const char* value;
    std::size_t position;
    const char* expected;
  } cases[] = {
      {"abc", "X", 1, "Xabc"}, {"abc", "X", 3, "abXc"}, {"abc", "X", 9, "abcX"},
      {"abc", "X", 0, "Xabc"}, {"ÉÇa", "X", 2, "ÉXÇa"}, {"", "X", 7, "X"},
  };
  for (const auto& c : cases) EXPECT_EQ(InserirNaPosicao(c.text, c.value, c.position), c.expected) << c.text;
}

TEST(EspelhoPedidoNumeros, RegionalFormats) {
  struct Case {
    double value;
    int decimals;
    const char* expected;
  } cases[] = {
      {0, 2, "0,00"},           {1234.5, 2, "1.234,50"},   {1234.5, 0, "1.235"},  {999.995, 2, "1.000,00"},
      {-1234567.891, 2, "-1.234.567,89"}, {-0.001, 2, "0,00"}, {100, 0, "100"},    {2.675, 2, "2,68"},
      {1e6, 0, "1.000.000"},
  };
  for (const auto& c : cases) EXPECT_EQ(utils::FormatarNumero(c.value, c.decimals), c.expected) << c.value;
  EXPECT_EQ(utils::FloatToStrBR(10), "10");
  EXPECT_EQ(utils::FloatToStrBR(2.5), "2,5");
  EXPECT_EQ(utils::FloatToStrBR(0.125), "0,125");
}

TEST(EspelhoPedidoNumeros, DiscountAndNetTotal) {
  std::vector<TLinhaGrade> grade(2);
  grade[0].quantidade = 10;
  grade[0].valor = 600;
  grade[1].quantidade = 5;
  grade[1].valor = 400;
  auto t = TotaisDoEspelho(grade, 10);
  EXPECT_DOUBLE_EQ(t.quantidade, 15);
  EXPECT_EQ(utils::FormatarNumero(t.desconto, 2), "100,00");
  EXPECT_EQ(utils::FormatarNumero(t.liquido, 2), "900,00");
  EXPECT_DOUBLE_EQ(TotaisDoEspelho(grade, 0).liquido, 1000);
}

}  // namespace
}  // namespace navro::classes
