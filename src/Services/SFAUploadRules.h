#pragma once
// How the values of an order upload become column values, without database:
// every member of an order, item, customer or contact passes TrataCampoDado
// for the kind of the column it fills.
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/value.hpp>

#include "Platform/Db/Field.h"
#include "Platform/Db/Value.h"
#include "Utils/Calendar.h"

namespace navro::services::sfa {

// The text of a JSON member as the app means it: a string's content, a
// number in its shortest form ("12.5", "12"), true/false, null as "null".
// Throws std::runtime_error for an object or array (no column holds one).
std::string MemberText(const boost::json::value& v);

// One enclosing double quote dropped at each end; a value that reads "NULL"
// (any case) is ""; otherwise the text, upper-cased when `maiusculas`.
std::string TrataCampo(std::string_view valor, bool maiusculas = true);

// A decimal as the app writes it: the first "." is the decimal separator
// ("12.50" → 12.5), one trailing "," is dropped ("12," → 12), "," is
// the decimal separator otherwise; 0 when the text is no number.
double TrataCampoValor(std::string_view valor);

// The moment an upload is read: dates and times that do not read become it.
struct Agora {
  utils::Date hoje;
  utils::Time hora;
};

// The column value of `valor` (the member's text) for a column of `kind`:
//   integers  → TrataCampoValor truncated toward zero;
//   decimals  → TrataCampoValor;
//   dates     → blank: 30/12/1899; "dd/mm/yyyy[ hh:nn[:ss]]"; else today;
//   times     → "hh:nn[:ss]"; else the current time;
//   any other → TrataCampo (upper-cased).
db::Value TrataCampoDado(db::FieldKind kind, std::string_view valor, const Agora& agora);

// The zero date of the app's calendar: 30/12/1899.
utils::Date DataZero();

// The list as comma text: entries joined by ","; an entry holding a blank,
// comma or double quote is enclosed in double quotes, inner ones doubled.
std::string CommaText(const std::vector<std::string>& entries);

}  // namespace navro::services::sfa
