#pragma once
// Whether a text bound to a numeric parameter reads as a number of the
// parameter's type. A text that does not (the code "abc" against a numeric
// column) is refused by the driver before the statement runs, with a DbError
// marked invalidParameter, rather than with the database's conversion error
// half-way through a statement.
#include <string_view>

namespace navro::db {

enum class NumericKind { Integer16, Integer32, Integer64, Decimal };

// True when `text`, blanks around it allowed, is an integer within the
// range of the kind (an optional sign and digits), or for Decimal a number
// with optional sign, decimal point and exponent, or NaN/Infinity.
bool TextFitsNumber(std::string_view text, NumericKind kind);

}  // namespace navro::db
