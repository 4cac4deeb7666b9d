#include "Fields.h"

#include <algorithm>
#include <chrono>

namespace vxboleto {
namespace {

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

bool AllDigits(std::string_view text) {
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// Parses exactly `count` digits at `pos`; -1 when they are not digits.
int NumberAt(std::string_view text, std::size_t pos, std::size_t count) {
  if (pos + count > text.size()) return -1;
  int value = 0;
  for (std::size_t i = pos; i < pos + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

Result DigitField(std::string_view text, std::size_t width, std::string_view label) {
  std::string_view digits = Trim(text);
  if (digits.empty() || !AllDigits(digits))
    return Result::Fail(std::string(label) + " inválido: \"" + std::string(text) + "\"");
  while (digits.size() > width && digits.front() == '0') digits.remove_prefix(1);
  if (digits.size() > width)
    return Result::Fail(std::string(label) + " inválido: \"" + std::string(text) + "\" (máximo de " +
                        std::to_string(width) + " dígitos)");
  return Result::Ok(std::string(width - digits.size(), '0') + std::string(digits));
}

Result DigitFieldOr(std::string_view text, std::string_view fallback, std::size_t width,
                    std::string_view label) {
  return DigitField(Trim(text).empty() ? fallback : text, width, label);
}

Result DueDateFactor(std::string_view date) {
  std::string_view text = Trim(date);
  if (text.empty()) return Result::Ok("0000");
  int day = -1, month = -1, year = -1;
  if (text.size() >= 10 && text[2] == '/' && text[5] == '/') {
    day = NumberAt(text, 0, 2), month = NumberAt(text, 3, 2), year = NumberAt(text, 6, 4);
  } else if (text.size() >= 10 && text[4] == '-' && text[7] == '-') {
    year = NumberAt(text, 0, 4), month = NumberAt(text, 5, 2), day = NumberAt(text, 8, 2);
  }
  bool tailIsTime = text.size() == 10 || (text.size() > 10 && (text[10] == ' ' || text[10] == 'T'));
  using namespace std::chrono;
  year_month_day ymd{std::chrono::year{year}, std::chrono::month{static_cast<unsigned>(month)},
                     std::chrono::day{static_cast<unsigned>(day)}};
  if (day < 0 || month < 0 || year < 0 || !tailIsTime || !ymd.ok())
    return Result::Fail("data de vencimento inválida: \"" + std::string(date) + "\"");

  constexpr year_month_day kBase{std::chrono::year{1997}, October, std::chrono::day{7}};
  long days = (sys_days{ymd} - sys_days{kBase}).count();
  if (days < 1000)
    return Result::Fail("data de vencimento anterior a 03/07/2000: \"" + std::string(date) + "\"");
  long factor = 1000 + (days - 1000) % 9000;
  return Result::Ok(std::to_string(factor));
}

Result AmountField(std::string_view amount) {
  std::string_view text = Trim(amount);
  if (text.empty()) return Result::Ok("0000000000");
  auto malformed = [&] { return Result::Fail("valor do documento inválido: \"" + std::string(amount) + "\""); };

  // The decimal separator is the last ',' or '.' when both occur; a lone
  // ',' or a lone '.' is decimal too; repeated points only group thousands.
  constexpr auto npos = std::string_view::npos;
  std::size_t comma = text.rfind(','), point = text.rfind('.');
  std::size_t decimal = npos;
  char grouping = '.';
  if (comma != npos && point != npos) {
    decimal = std::max(comma, point);
    grouping = decimal == comma ? '.' : ',';
  } else if (comma != npos) {
    if (text.find(',') != comma) return malformed();
    decimal = comma;
  } else if (point != npos && text.find('.') == point) {
    decimal = point;
  }

  std::string whole, cents;
  for (std::size_t i = 0; i < text.size(); ++i) {
    char c = text[i];
    if (i == decimal) continue;
    bool afterDecimal = decimal != npos && i > decimal;
    if (c >= '0' && c <= '9')
      (afterDecimal ? cents : whole) += c;
    else if (c != grouping || afterDecimal)
      return malformed();
  }
  if ((whole.empty() && cents.empty()) || cents.size() > 2) return malformed();
  cents.resize(2, '0');
  std::string field = whole + cents;
  while (field.size() > 1 && field.front() == '0') field.erase(0, 1);
  if (field.size() > 10)
    return Result::Fail("valor do documento acima do limite do código de barras (99.999.999,99): \"" +
                        std::string(amount) + "\"");
  return Result::Ok(std::string(10 - field.size(), '0') + field);
}

}  // namespace vxboleto
