#pragma once
// A column value read as text the way the ERP's code reads fields: dates
// "dd/mm/yyyy", times "hh:nn:ss", decimals with "," as decimal separator.
#include <string>

#include "Platform/Db/Value.h"

namespace navro::providers {

// Null reads as "".
std::string ValueAsString(const db::Value& v);

}  // namespace navro::providers
