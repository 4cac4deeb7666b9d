#include "Utils/NumberFormat.h"

#include <cmath>
#include <cstdio>

#include "Utils/Text.h"

namespace navro::utils {

std::string FormatarNumero(double value, int decimals) {
  if (!std::isfinite(value)) return FloatToStr(value);
  if (decimals < 0) decimals = 0;
  if (decimals > 15) decimals = 15;
  const double scale = std::pow(10.0, decimals);
  // Round half away from zero on the scaled value; the tiny nudge absorbs the
  // binary error of values such as 2.675 that are meant to end in 5.
  double scaled = std::round(value * scale * (1 + 1e-15));
  const bool negative = scaled < 0;
  scaled = std::fabs(scaled);  // also turns -0 into 0

  char buffer[400];
  std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
  std::string digits = buffer;
  if (digits.size() <= static_cast<std::size_t>(decimals)) {
    digits.insert(0, static_cast<std::size_t>(decimals) + 1 - digits.size(), '0');
  }
  std::string whole = digits.substr(0, digits.size() - decimals);
  std::string fraction = digits.substr(digits.size() - decimals);

  std::string grouped;
  for (std::size_t i = 0; i < whole.size(); ++i) {
    if (i > 0 && (whole.size() - i) % 3 == 0) grouped += '.';
    grouped += whole[i];
  }
  if (negative && scaled != 0) grouped.insert(0, "-");
  return decimals > 0 ? grouped + "," + fraction : grouped;
}

std::string FloatToStrBR(double value) {
  std::string text = FloatToStr(value);
  for (char& c : text) {
    if (c == '.') c = ',';
  }
  return text;
}

}  // namespace navro::utils
