#include "Components/VXDataTypes.h"

namespace navro::components {

namespace {

using db::Dialect;
using db::FieldKind;

bool Within(int value, int low, int high) { return value >= low && value <= high; }

bool IsNumeric(FieldKind k) {
  return k == FieldKind::BCD || k == FieldKind::FmtBCD || k == FieldKind::Float || k == FieldKind::Currency;
}
bool IsText(FieldKind k) {
  return k == FieldKind::Text || k == FieldKind::WideText || k == FieldKind::Memo || k == FieldKind::WideMemo;
}

}  // namespace

FieldKind DeliveredKind(Dialect driver, const SourceColumn& c) {
  const bool decimal = c.kind == FieldKind::BCD || c.kind == FieldKind::FmtBCD;
  if (c.kind == FieldKind::Timestamp) return FieldKind::Time;
  switch (driver) {
    case Dialect::FB:
      if (decimal && Within(c.scale, 2, 15) && Within(c.precision, 2, 21)) return FieldKind::Float;
      break;
    case Dialect::Ora:
      if (c.kind == FieldKind::BCD && Within(c.scale, 2, 4) && Within(c.precision, 0, 18) && Within(c.size, 2, 8))
        return FieldKind::Currency;
      if (c.kind == FieldKind::FmtBCD && Within(c.scale, 0, 38) && Within(c.precision, 0, 38) && Within(c.size, 2, 8))
        return FieldKind::Float;
      if (c.kind == FieldKind::BCD && c.scale == 0 && Within(c.precision, 0, 9)) return FieldKind::Integer;
      if (c.kind == FieldKind::DateTime) return FieldKind::Date;
      if (c.kind == FieldKind::WideMemo) return FieldKind::Memo;
      break;
    case Dialect::PG:
      if (c.kind == FieldKind::DateTime) return FieldKind::Date;
      if (c.kind == FieldKind::WideMemo) return FieldKind::Memo;
      if (c.kind == FieldKind::BCD) return FieldKind::Currency;
      if (c.kind == FieldKind::FmtBCD) return FieldKind::Float;
      if (c.kind == FieldKind::WideText) return FieldKind::Text;
      break;
  }
  return c.kind;
}

bool SameValues(FieldKind from, FieldKind to) {
  return from == to || (IsNumeric(from) && IsNumeric(to)) || (IsText(from) && IsText(to));
}

}  // namespace navro::components
