#pragma once
// Field access on the current row of a result or in-memory table, by column
// name (without regard to case).
#include <string>
#include <string_view>

#include "Platform/Db/DataSet.h"
#include "Platform/Db/Value.h"

namespace navro::providers {

// The field's value (null for an absent field or no current row).
const db::Value& FieldValue(const db::DataSet& rows, std::string_view field);
// The field's value as text ("" for null, an absent field or no current row).
std::string FieldText(const db::DataSet& rows, std::string_view field);
// The field's value as a number: numbers as they are, numeric texts read with
// "." or "," as decimal point; 0 for null, absent or not numeric.
double FieldNumber(const db::DataSet& rows, std::string_view field);
// True when the field is null or absent, or there is no current row.
bool FieldIsNull(const db::DataSet& rows, std::string_view field);
// Sets the named field of the current row; throws "Campo <field> não
// encontrado." when the table has no such column.
void SetFieldValue(db::DataSet& rows, std::string_view field, db::Value value);

// A value as number (see FieldNumber).
double AsNumber(const db::Value& v);

}  // namespace navro::providers
