#pragma once
// Small pure formatting functions used when services compare document
// numbers, write decimals into SQL text and turn clock times into hours.
// No shared state: safe from any thread.
#include <string>
#include <string_view>

namespace navro::utils {

// A CNPJ (14 digits) or CPF (11 digits) in the punctuated form the ERP stores.
// ".", "-", "/" and blanks are removed first; 14 characters left give
// "12.345.678/0001-90", anything else "123.456.789-01" with missing pieces
// empty (separators written all the same) and characters after the 11th
// dropped.
std::string FormatarCNPJ(std::string_view text);

// A number as SQL text: general format, up to 15 significant digits, "."
// as decimal point, no thousands separators (1.5, 1234.5, 2).
std::string FloatToSQL(double value);

// Only the characters "0".."9" of the text, in order.
std::string SomenteNumeros(std::string_view text);

// A clock text "HH:MM:SS" as decimal hours (or decimal minutes when
// `minutes` is true), rounded to four decimals: "01:30:00" gives 1.5 (90).
// Hours, minutes and seconds are characters 1-2, 4-5 and 7-8; a missing
// piece reads as 0. Throws std::runtime_error "Hora cadastrada de forma
// incorreta.", "Minuto cadastrado de forma incorreta." or "Segundo cadastrada
// de forma incorreta." when a piece is not a number.
double HoraDecimal(std::string_view clock, bool minutes);

}  // namespace navro::utils
