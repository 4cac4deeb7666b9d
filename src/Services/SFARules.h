#pragma once
// The sales-force rules that need no database: answer codes, the stock
// formula, report values and the cleaning of SQL text sent by the app.
#include <string>
#include <string_view>
#include <vector>

#include <boost/json/object.hpp>

#include "Platform/Db/DataSet.h"
#include "Providers/SqlParams.h"
#include "Utils/Calendar.h"

namespace navro::services::sfa {

// The app's row object of the current row: lower-case keys, null as null,
// integer/float/BCD kinds as numbers, dates as "DD/MM/YYYY", the rest as text.
boost::json::object RowObject(const db::DataSet& rows);
// One value of a row object, for a column of kind `kind`.
boost::json::value ValueJson(db::FieldKind kind, const db::Value& v);

// A value as report text: dates "DD/MM/YYYY", times "hh:nn:ss", numbers in
// their shortest form, null "".
std::string ValueText(const db::Value& v);

// Login answer code from the stored row (`found` false: no such user).
int LoginResult(bool found, std::string_view storedPassword, std::string_view givenPassword,
                std::string_view storedCodRep, std::string_view givenCodRep, std::string_view ativo);

// The stock figures of one product, colour and size.
struct StockFigures {
  double est = 0, exp = 0, prod = 0, ped = 0, proj = 0;
};
// Free quantity under the letters of company parameter VEN 20 (never negative).
double FreeQuantity(std::string_view ven20, const StockFigures& f);

// "(COL IN (:P1,…) OR COL IN (…))": at most 999 bound codes per IN list.
std::string InLists(std::string_view column, const std::vector<std::string>& codes, providers::SqlParams& p);

// The member "sql" of the body's first element as SQL text: quotes of the
// JSON text dropped, NULL → "", backslashes removed, double quotes → single,
// CR/LF → blank. Throws when the body is not an array whose first element is
// an object with "sql".
std::string TrataSqlJson(std::string_view body);

// "YYYY-MM-DD" as a date: a part that is not a number is taken from `today`;
// an impossible date is `today`.
utils::Date ConverterData(std::string_view text, const utils::Date& today);
// True when the 5th and 8th characters are "-".
bool LooksLikeDate(std::string_view text);

// "###,##0.00" in the server's format: "1.234,50", "-0,50".
std::string FormatMoney(double value);

// The ":name" parameters of a statement, in order of appearance, without
// those inside quoted literals.
std::vector<std::string> StatementParameters(std::string_view sql);

}  // namespace navro::services::sfa
