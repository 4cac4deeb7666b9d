#pragma once
// Which tables exist, asked of the database's own catalogue. Company tables
// are created per company, and a company may lack one (a module it does not
// use): statements over several companies skip those instead of failing.
#include <string>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::providers {

// The catalogue statement of `dialect` selecting, as NOME (upper case), those
// of the names bound to `placeholders` (":P1,:P2") that are tables, views or
// (Oracle) synonyms the connection sees.
std::string ExistingTablesSql(db::Dialect dialect, const std::string& placeholders);

// The names of `physical` that exist, in their given order and spelling,
// compared without regard to case. The names travel as bound values.
std::vector<std::string> ExistingTables(db::Connection& conn, const std::vector<std::string>& physical);

}  // namespace navro::providers
