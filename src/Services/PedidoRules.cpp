/*
 * Implements the order rules without touching the database, working only on values the service has
 * already read. Payment terms are built and read as 3-character day fields: PgtoDaCondicao writes
 * them through PgtoField, and PrazoMedio averages them. OrdemGroups numbers already sorted items,
 * and ComissaoCascade filters the rules once and then walks the fixed step table kSteps.
 * WriteWithNumberRetries retries a write with freshly allocated numbers while the only failure is
 * a duplicate key.
 */
#include "Services/PedidoRules.h"

#include "Utils/Text.h"

namespace navro::services::pedido {

std::string PgtoField(long long days) {
  std::string text = std::to_string(days);
  // Short numbers are padded to 3 characters: 5 becomes "5  ", and 1234 stays "1234".
  if (text.size() < 3) text.append(3 - text.size(), ' ');
  return text;
}

std::string PgtoDaCondicao(long long nrpar, long long nrdia, long long prazoini) {
  std::string pgto = PgtoField(prazoini > 0 && prazoini < nrdia ? nrdia : prazoini);
  // Installments start at k = 2 because the first field is already written.
  for (long long k = 2; k <= nrpar; ++k) pgto += PgtoField(prazoini != 0 ? nrdia * k : nrdia * (k - 1));
  return pgto;
}

int PrazoMedio(std::string_view pgto) {
  const std::string text = utils::Trim(pgto);
  if (text.empty()) return 0;
  long long sum = 0;
  long long fields = 0;
  // The last field may be shorter than 3 characters; it still counts. For "30 60 90", the fields
  // 30, 60 and 90 give 180 / 3 = 60.
  for (std::size_t pos = 0; pos < text.size(); pos += 3, ++fields) {
    int days = 0;
    if (utils::TryStrToInt(utils::Trim(text.substr(pos, 3)), days)) sum += days;
  }
  // fields is at least 1 here because the text is not empty; the division truncates, so "30 45"
  // gives 37.
  return static_cast<int>(sum / fields);
}

std::vector<int> OrdemGroups(const std::vector<ItemKey>& sortedItems) {
  std::vector<int> ordem;
  ordem.reserve(sortedItems.size());
  int counter = 0;
  const ItemKey* previous = nullptr;
  double countedPrice = 0;
  for (const ItemKey& item : sortedItems) {
    // Prices are compared with the price at the last increment, and previous is used only to
    // detect the first item.
    if (!previous || item.codigo != previous->codigo || item.preco != countedPrice) {
      ++counter;
      countedPrice = item.preco;
    }
    ordem.push_back(counter);
    previous = &item;
  }
  return ordem;
}

namespace {

// The text as Firebird compares it: trailing blanks dropped.
std::string_view Significant(std::string_view s) {
  while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
  return s;
}
bool Empty(std::string_view column) { return Significant(column).empty(); }
bool Same(std::string_view column, std::string_view value) { return Significant(column) == Significant(value); }

enum class Match { Equal, Empty };

struct Step {
  bool regiao;  // true: REGIAO = price table; false: REGIAO empty
  Match produto, grupo, linha, marca;
};

constexpr Match E = Match::Equal;
constexpr Match O = Match::Empty;
// Eleven steps in order: the six with REGIAO equal to the price table come first, then five with
// REGIAO empty.
constexpr Step kSteps[] = {
    {true, E, O, O, O}, {true, O, E, E, O}, {true, O, E, O, O}, {true, O, O, E, O}, {true, O, O, O, E},
    {true, O, O, O, O},
    {false, E, O, O, O}, {false, O, E, E, O}, {false, O, E, O, O}, {false, O, O, E, O}, {false, O, O, O, E},
};

bool Matches(Match how, std::string_view column, std::string_view value) {
  return how == Match::Empty ? Empty(column) : Same(column, value);
}

bool Applies(const RegraComissao& r, const ItemComissao& item) {
  // A rule applies to its own representative or, with "*", to all representatives.
  if (!Same(r.codrep, item.codrep) && !Same(r.codrep, "*")) return false;
  // A null end of the discount range makes the comparison unknown: no match.
  if (!r.descDe || !r.descAte || *r.descDe > item.desconto || item.desconto > *r.descAte) return false;
  // A term range whose ends are each null or 0 matches any average term; for example prazoDe 0
  // with prazoAte null.
  const bool anyTerm = r.prazoDe.value_or(0) == 0 && r.prazoAte.value_or(0) == 0;
  if (anyTerm) return true;
  return r.prazoDe && r.prazoAte && *r.prazoDe <= item.prazoMedio && item.prazoMedio <= *r.prazoAte;
}

}  // namespace

double ComissaoCascade(const std::vector<RegraComissao>& regras, const ItemComissao& item) {
  // Candidates are filtered once by representative, discount and term, then reused by every step.
  std::vector<const RegraComissao*> candidates;
  for (const RegraComissao& r : regras)
    if (Applies(r, item)) candidates.push_back(&r);

  for (const Step& step : kSteps) {
    const RegraComissao* best = nullptr;
    for (const RegraComissao* r : candidates) {
      const bool regiaoOk = step.regiao ? Same(r->regiao, item.tabPre) : Empty(r->regiao);
      if (!regiaoOk || !Matches(step.produto, r->produto, item.codigo) || !Matches(step.grupo, r->grupo, item.grupo) ||
          !Matches(step.linha, r->linha, item.linha) || !Matches(step.marca, r->marca, item.marca))
        continue;
      // descDe is never null here because Applies rejects such rules; the strict comparison keeps
      // the first of equal DESC_DE.
      if (!best || *r->descDe < *best->descDe) best = r;
    }
    // A best rule with a commission of 0 does not end the cascade; the next step is tried.
    if (best && best->comissao != 0) return best->comissao;
  }
  return 0;
}

std::string WriteWithNumberRetries(const std::function<std::string()>& allocate,
                                   const std::function<void(const std::string&)>& write,
                                   const std::function<bool(const std::exception&)>& isDuplicate, int maxRetries) {
  for (int attempt = 0;; ++attempt) {
    const std::string number = allocate();
    try {
      write(number);
      return number;
    } catch (const std::exception& e) {
      // attempt runs from 0 to maxRetries, so a duplicate on the last try is rethrown.
      if (attempt >= maxRetries || !isDuplicate(e)) throw;
    }
  }
}

}  // namespace navro::services::pedido
