#pragma once
// Rules for the SQL text that clients send to the SQL routes.
#include <string>
#include <string_view>

namespace navro::services::sqltext {

// The client's SQL (the JSON string value) made one line: \" → ', the escapes
// \n \r \t → line feed, carriage return, tab; other backslashes dropped;
// " → '; carriage returns and line feeds → blanks. Each replacement runs over
// the whole text in that order, so a tab stays a tab.
std::string LimparSQL(std::string_view sql);

}  // namespace navro::services::sqltext
