/*
 * Converts field kinds to and from their names through one table, so both directions use the same
 * spelling.
 */
#include "Platform/Db/Field.h"

#include <array>
#include <utility>

namespace navro::db {

namespace {
// Lists all 26 FieldKind members once each; both lookups scan the table in order.
constexpr std::array<std::pair<FieldKind, std::string_view>, 26> kNames{{
    {FieldKind::Text, "String"},        {FieldKind::Memo, "Memo"},
    {FieldKind::WideText, "WideString"}, {FieldKind::WideMemo, "WideMemo"},
    {FieldKind::SmallInt, "Smallint"},  {FieldKind::Integer, "Integer"},
    {FieldKind::ShortInt, "Shortint"},  {FieldKind::LongWord, "LongWord"},
    {FieldKind::AutoInc, "AutoInc"},    {FieldKind::LargeInt, "Largeint"},
    {FieldKind::Boolean, "Boolean"},    {FieldKind::Float, "Float"},
    {FieldKind::Currency, "Currency"},  {FieldKind::Single, "Single"},
    {FieldKind::BCD, "BCD"},            {FieldKind::FmtBCD, "FMTBcd"},
    {FieldKind::Date, "Date"},          {FieldKind::Time, "Time"},
    {FieldKind::DateTime, "DateTime"},  {FieldKind::Timestamp, "TimeStamp"},
    {FieldKind::Blob, "Blob"},          {FieldKind::Graphic, "Graphic"},
    {FieldKind::Stream, "Stream"},      {FieldKind::Guid, "Guid"},
    {FieldKind::DataSet, "DataSet"},    {FieldKind::Unknown, "Unknown"},
}};
}  // namespace

std::string_view FieldKindName(FieldKind kind) {
  for (const auto& [k, name] : kNames)
    if (k == kind) return name;
  // Reached only for a kind missing from the table.
  return "Unknown";
}

FieldKind FieldKindFromName(std::string_view name) {
  // The comparison is case-sensitive, so "string" or "integer" give Unknown, unlike fieldIndex's
  // field-name lookup.
  for (const auto& [k, n] : kNames)
    if (n == name) return k;
  // The name "Unknown" maps here too, so an unrecognised name cannot be told apart from the
  // Unknown kind.
  return FieldKind::Unknown;
}

}  // namespace navro::db
