#pragma once
// Rules of the dashboard widgets that need no database.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Value.h"

namespace navro::services::widget {

// The colours of a chart series over `rows` result rows for scheme `cor`
// (blank or not a number: 5). Schemes 0 "#4bc0c0", 1 "#c9cbcf", 2 "#ff6384",
// 3 "#36a2eb", 4 "#ff9f40" and 6 "#ffcd56" give that one colour; 5 gives one
// colour per row cycling through 0, 1, 2, 3, 4, 6; any other number none.
std::vector<std::string> CoresDoGrafico(std::string_view cor, std::size_t rows);

// `value` as a percentage of `total`, rounded to two decimals. A total of
// zero gives 0 for every value: a series that sums to zero shows zeros
// rather than failing the widget.
double Percentual(double value, double total);

// The widget's "data" ("dd/mm/yyyy") for its ":data" parameter: the date when
// it is one, else the text rearranged as month/day/year (characters 4-5, "/",
// 1-2, "/", 7-10) for the database to read or refuse.
db::Value ParametroData(std::string_view data);

}  // namespace navro::services::widget
