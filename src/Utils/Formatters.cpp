#include "Utils/Formatters.h"

#include <charconv>
#include <stdexcept>
#include <vector>

#include "Utils/Text.h"

namespace navro::utils {

namespace {

// The text split into characters (UTF-8 sequences; a stray byte is one
// character), so that pieces never cut a character in two.
std::vector<std::string_view> Characters(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    unsigned char c = static_cast<unsigned char>(s[i]);
    std::size_t len = c < 0x80 ? 1 : (c >> 5) == 0x6 ? 2 : (c >> 4) == 0xE ? 3 : (c >> 3) == 0x1E ? 4 : 1;
    std::size_t k = 1;
    while (k < len && i + k < s.size() && (static_cast<unsigned char>(s[i + k]) & 0xC0) == 0x80) ++k;
    out.push_back(s.substr(i, k));
    i += k;
  }
  return out;
}

// Characters `from`..`from + count - 1` (0-based); empty beyond the end.
std::string Piece(const std::vector<std::string_view>& chars, std::size_t from, std::size_t count) {
  std::string out;
  for (std::size_t i = from; i < from + count && i < chars.size(); ++i) out += chars[i];
  return out;
}

// Bytes `from`..`from + 1` of the clock text with "0" in front, as an integer.
bool ClockPiece(std::string_view clock, std::size_t from, int& value) {
  std::string text = "0";
  if (from < clock.size()) text += clock.substr(from, 2);
  return TryStrToInt(text, value);
}

}  // namespace

std::string FormatarCNPJ(std::string_view text) {
  std::string digits;
  for (char c : text)
    if (c != '.' && c != '-' && c != '/' && c != ' ') digits += c;
  auto chars = Characters(digits);
  if (chars.size() == 14)
    return Piece(chars, 0, 2) + "." + Piece(chars, 2, 3) + "." + Piece(chars, 5, 3) + "/" + Piece(chars, 8, 4) +
           "-" + Piece(chars, 12, 2);
  return Piece(chars, 0, 3) + "." + Piece(chars, 3, 3) + "." + Piece(chars, 6, 3) + "-" + Piece(chars, 9, 2);
}

std::string FloatToSQL(double value) { return FloatToStr(value); }

std::string SomenteNumeros(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c >= '0' && c <= '9') out += c;
  return out;
}

double HoraDecimal(std::string_view clock, bool minutes) {
  int hours = 0, mins = 0, secs = 0;
  if (!ClockPiece(clock, 0, hours)) throw std::runtime_error("Hora cadastrada de forma incorreta.");
  if (!ClockPiece(clock, 3, mins)) throw std::runtime_error("Minuto cadastrado de forma incorreta.");
  if (!ClockPiece(clock, 6, secs)) throw std::runtime_error("Segundo cadastrada de forma incorreta.");
  double result = minutes ? hours * 60.0 + mins + secs / 60.0 : hours + (mins + secs / 60.0) / 60.0;
  // Written with four decimals and read back, as the ERP rounds it.
  char buf[64];
  auto res = std::to_chars(buf, buf + sizeof buf, result, std::chars_format::fixed, 4);
  double rounded = result;
  std::from_chars(buf, res.ptr, rounded);
  return rounded;
}

}  // namespace navro::utils
