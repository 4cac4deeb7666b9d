/*
 * Pure helpers that Widget.cpp calls while shaping and binding: chart colours from a scheme
 * number, a percentage rounded to two decimals, and the value bound to ":data".
 */
#include "Services/WidgetRules.h"

#include <array>
#include <cmath>

#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services::widget {

namespace {

// Entry 5 is empty and is never emitted: kCiclo skips it, and scheme 5 takes the per-row branch.
constexpr std::array<const char*, 7> kCores = {"#4bc0c0", "#c9cbcf", "#ff6384", "#36a2eb",
                                               "#ff9f40", "",        "#ffcd56"};
constexpr std::array<int, 6> kCiclo = {0, 1, 2, 3, 4, 6};
constexpr int kEsquemaPorLinha = 5;

// Characters [from, from + count) of a 1-based position, as far as the text goes.
std::string_view Piece(std::string_view text, std::size_t from, std::size_t count) {
  // from is 1-based; a start past the end gives an empty piece, and substr stops count at the end
  // of the text.
  if (from - 1 >= text.size()) return {};
  return text.substr(from - 1, count);
}

}  // namespace

std::vector<std::string> CoresDoGrafico(std::string_view cor, std::size_t rows) {
  int scheme = kEsquemaPorLinha;
  if (!utils::TryStrToInt(utils::Trim(cor), scheme)) scheme = kEsquemaPorLinha;
  std::vector<std::string> colours;
  if (scheme == kEsquemaPorLinha) {
    // The colours cycle by row: the seventh row (i = 6) takes kCiclo[0], "#4bc0c0", again.
    for (std::size_t i = 0; i < rows; ++i) colours.emplace_back(kCores[kCiclo[i % kCiclo.size()]]);
  } else if (scheme >= 0 && scheme < static_cast<int>(kCores.size())) {
    colours.emplace_back(kCores[scheme]);
  }
  return colours;
}

double Percentual(double value, double total) {
  if (total == 0) return 0;
  // Scaling by 100 twice before rounding keeps two decimals. For example, 1 of 3 gives 33.333…,
  // then 3333.33, rounded to 3333, then 33.33.
  return std::round(value * 100 / total * 100) / 100;
}

db::Value ParametroData(std::string_view data) {
  if (auto date = utils::ParseDate(data)) return *date;
  // For example, text shaped "dd/mm/yyyy" that does not parse becomes "mm/dd/yyyy".
  return std::string(Piece(data, 4, 2)) + "/" + std::string(Piece(data, 1, 2)) + "/" + std::string(Piece(data, 7, 4));
}

}  // namespace navro::services::widget
