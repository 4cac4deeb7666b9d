#pragma once
// PostgreSQL type OIDs and the conversion of text-format values.
#include <libpq-fe.h>

#include <string>
#include <string_view>

#include "Platform/Db/Field.h"
#include "Platform/Db/Value.h"

namespace navro::db::postgres {

namespace oid {
constexpr Oid kBool = 16, kBytea = 17, kChar = 18, kName = 19, kInt8 = 20, kInt2 = 21, kInt4 = 23, kText = 25,
              kOid = 26, kJson = 114, kFloat4 = 700, kFloat8 = 701, kBpchar = 1042, kVarchar = 1043, kDate = 1082,
              kTime = 1083, kTimestamp = 1114, kTimestamptz = 1184, kTimetz = 1266, kNumeric = 1700, kJsonb = 3802;
}

// The field of a result column of this type and type modifier.
Field DescribeColumn(std::string name, Oid type, int typmod);
// The value of a column from its text form. Throws DbError when the text does
// not read as the column's kind.
Value ReadValue(FieldKind kind, Oid type, std::string_view text, const std::string& column);

// A parameter value in the form the server takes for a parameter of type
// `type`: text, or raw bytes for bytea (then `binary` is set).
std::string ParameterText(const Value& v, Oid type, bool& binary, const std::string& name);

}  // namespace navro::db::postgres
