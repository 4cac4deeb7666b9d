#pragma once
// Column descriptions shared by query results and in-memory tables.
#include <string>
#include <string_view>

namespace navro::db {

// The field kinds of the row format. Each driver maps its column types onto
// these (see the driver's header for its mapping).
enum class FieldKind {
  Text, Memo, WideText, WideMemo,
  SmallInt, Integer, ShortInt, LongWord, AutoInc, LargeInt,
  Boolean,
  Float, Currency, Single, BCD, FmtBCD,
  Date, Time, DateTime, Timestamp,
  Blob, Graphic, Stream,
  Guid,
  DataSet,
  Unknown,
};

// The kind's name as written in field lists ("String", "Integer", ...).
std::string_view FieldKindName(FieldKind kind);
// Inverse of FieldKindName; Unknown when the name is not a kind.
FieldKind FieldKindFromName(std::string_view name);

struct Field {
  std::string name;       // as the database spells it
  FieldKind kind = FieldKind::Text;
  int size = 0;           // characters for text kinds, 0 when not applicable
  bool visible = true;
  bool readOnly = false;
  std::string origin;     // "Integer" for 0/1 booleans, "JSONObject"/"JSONArray" for nested tables
};

}  // namespace navro::db
