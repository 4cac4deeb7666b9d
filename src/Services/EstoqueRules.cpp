/*
 * Pure helpers for the stock routes: calendar-day differences, the movement date window,
 * UTF-8-safe truncation and quantity text.
 */
#include "Services/EstoqueRules.h"

#include <cstdio>

namespace navro::services::estoque {

namespace {

// Days since 1970-01-01 of a proleptic Gregorian date (H. Hinnant's algorithm).
long DiasCivis(const db::Date& d) {
  // January and February count as months of the previous year, so the leap day falls at the end of
  // the counted year.
  const long y = d.year - (d.month <= 2 ? 1 : 0);
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (d.month + 9) % 12;
  const long doy = (153 * mp + 2) / 5 + d.day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

}  // namespace

long DiasEntre(const db::Date& de, const db::Date& ate) { return DiasCivis(ate) - DiasCivis(de); }

// With hoje on the 15th, data on the 10th gives 5 and passes, while the 9th gives 6 and fails.
bool DataDeMovimentoAceita(const db::Date& data, const db::Date& hoje) { return DiasEntre(data, hoje) <= 5; }

std::string Primeiros(std::string_view texto, std::size_t n) {
  std::size_t pos = 0;
  for (std::size_t chars = 0; pos < texto.size() && chars < n; ++chars) {
    // Steps over the lead byte, then over its 10xxxxxx continuation bytes, so each turn counts one
    // character.
    ++pos;
    while (pos < texto.size() && (static_cast<unsigned char>(texto[pos]) & 0xC0) == 0x80) ++pos;
  }
  return std::string(texto.substr(0, pos));
}

std::string TextoQuantidade(double q) {
  char buf[64];
  // %.6g drops trailing zeros (5.0 gives "5", 2.5 gives "2.5") and rounds to six significant
  // digits.
  std::snprintf(buf, sizeof buf, "%.6g", q);
  return buf;
}

}  // namespace navro::services::estoque
