#pragma once
// The size grid of the order document: one row per product and colour of an
// order, with the product's sizes laid out in fixed 6-character columns over
// the quantities ordered in each size. Pure functions: the sizes of a product
// come from the caller.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::classes {

// An item row of the sales-force upload (PEDIT_*).
struct TItemUpload {
  std::string numero;   // PEDIT_NUME
  std::string codigo;   // PEDIT_CODI
  std::string cor;      // PEDIT_COR
  std::string tamanho;  // PEDIT_TAM
  double quantidade = 0;  // PEDIT_QTDE
  double preco = 0;       // PEDIT_PREC
};

// A product row of the upload's product query: one per product and colour.
struct TProdutoUpload {
  std::string codigo;     // PROD_CODI
  std::string descricao;  // PROD_DESC
  std::string cor;        // PAIT_COR (empty for a product without colours)
  std::string dsCor;      // PAIT_DSCOR
};

// A row of the grid (one product colour of the order).
struct TLinhaGrade {
  std::string codigo;
  std::string descricao;
  std::string cdCor;
  std::string dsCor;
  std::string dsTamanho;     // size header; empty on the further colours of a product
  std::string dsQuantidade;  // quantities under the size columns
  double quantidade = 0;     // sum of the quantities shown
  double preco = 0;          // price of the colour's first item
  double valor = 0;          // sum of quantity x item price of the quantities shown
};

// The sizes of a product as stored (PAIT_TAM), in size-position order.
using TTamanhosDoProduto = std::function<std::vector<std::string>(const std::string& codigo)>;

// Inserts `value` before the `position`-th character (1-based, counted in
// UTF-8 characters) of `text`; past the end it is appended.
std::string InserirNaPosicao(std::string text, std::string_view value, std::size_t position);

// The grid of order `pedido`: its items (PEDIT_NUME equal to it) in upload
// order give the product-colour pairs, first appearance first. The sizes are
// asked once per run of pairs of the same product; each is trimmed and cut to
// 4 characters and inserted at character 1, 7, 13, ... of 59 blanks (the size
// header) while the quantities go to the same places of 58 blanks, "0" for a
// size without an item. Items in sizes the product does not list are left
// out of the grid and its totals. Quantities print as the shortest decimal
// text with a decimal comma.
std::vector<TLinhaGrade> MontarGrade(std::string_view pedido, const std::vector<TItemUpload>& itens,
                                     const std::vector<TProdutoUpload>& produtos,
                                     const TTamanhosDoProduto& tamanhosDoProduto);

}  // namespace navro::classes
