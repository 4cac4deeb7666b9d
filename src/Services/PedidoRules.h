#pragma once
// The pure rules of a sales order: payment terms, average term, the grouping
// of items into ORDEM, the commission cascade and number allocation with
// retries. No database: the service feeds them what it read.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace navro::services::pedido {

// One 3-character field of the payment terms: the number of days followed by
// blanks up to 3 characters; a number of more than 3 digits is written whole.
std::string PgtoField(long long days);

// The payment terms of a payment condition. The first field is NRDIA when
// 0 < PRAZOINI < NRDIA, else PRAZOINI; then for k = 2..NRPAR the field
// NRDIA × k when PRAZOINI ≠ 0, else NRDIA × (k − 1).
// (NRPAR 3, NRDIA 30, PRAZOINI 0) → "0  30 60 "; PRAZOINI 30 → "30 60 90 ".
std::string PgtoDaCondicao(long long nrpar, long long nrdia, long long prazoini);

// The average term of the payment terms: the trimmed text split into
// 3-character fields, the integer part of the fields' sum over their count
// (a field that is not a number counts 0).
// Terms without any field ("" or only blanks) give 0: an order without
// payment terms is treated as cash, which is also what the commission rules
// with a zero term range expect.
int PrazoMedio(std::string_view pgto);

// The ORDEM of each item, given the items' codes and prices in the order in
// which they are to be written (sorted by code, price, colour and size): a
// counter that starts at 0 and grows by 1 on every item whose code differs
// from the previous item's or whose price differs from the price at the last
// increment. The first item gets 1; items of one code at one price share a
// number.
struct ItemKey {
  std::string codigo;
  double preco = 0;
};
std::vector<int> OrdemGroups(const std::vector<ItemKey>& sortedItems);

// A commission rule of GRUPO_COMISSAO. Null columns read as empty texts or
// as absent numbers.
struct RegraComissao {
  std::string codrep, regiao, produto, grupo, linha, marca;
  std::optional<double> descDe, descAte;
  std::optional<double> prazoDe, prazoAte;
  double comissao = 0;
};

// What an item's commission is looked up by.
struct ItemComissao {
  std::string codrep;    // the order's representative
  std::string tabPre;    // the order's price table (matched against REGIAO)
  int prazoMedio = 0;    // average term of the order
  double desconto = 0;   // the item's discount
  std::string marca, linha, grupo, codigo;
};

// The eleven-step cascade. Every step looks at the rules of the item's
// representative or of "*" whose discount range holds the discount and whose
// term range holds the average term (or is empty: both ends null or 0), and
// takes the COMISSAO of the one with the smallest DESC_DE (rules with equal
// DESC_DE keep their given order) among those matching the step's columns;
// no rule counts 0. The first step with a non-zero answer wins; otherwise 0.
//
//   step  REGIAO       PRODUTO  GRUPO    LINHA    MARCA
//    1    = price tab  = code   empty    empty    empty
//    2    = price tab  empty    = group  = line   empty
//    3    = price tab  empty    = group  empty    empty
//    4    = price tab  empty    empty    = line   empty
//    5    = price tab  empty    empty    empty    = brand
//    6    = price tab  empty    empty    empty    empty
//    7..11 as 1..5 with REGIAO empty
//
// Texts are compared as the ERP's Firebird database compares them: trailing
// blanks do not count, and a text of blanks is empty.
double ComissaoCascade(const std::vector<RegraComissao>& regras, const ItemComissao& item);

// Runs `write(number)` with numbers from `allocate()`, taking a new number
// after a write that failed on a duplicate key (`isDuplicate`), at most
// `maxRetries` times (so maxRetries + 1 numbers are tried). Any other failure,
// or a duplicate on the last try, propagates. Returns the number written.
std::string WriteWithNumberRetries(const std::function<std::string()>& allocate,
                                   const std::function<void(const std::string&)>& write,
                                   const std::function<bool(const std::exception&)>& isDuplicate, int maxRetries);

}  // namespace navro::services::pedido
