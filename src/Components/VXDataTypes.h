#pragma once
// The component database's data-type rules: what a column of a source kind
// is delivered as, per driver.
#include "Platform/Db/Connection.h"
#include "Platform/Db/Field.h"

namespace navro::components {

// A source column as the rules read it; -1 for what the driver does not tell.
struct SourceColumn {
  db::FieldKind kind = db::FieldKind::Unknown;
  int size = -1;
  int precision = -1;
  int scale = -1;
};

// The kind `column` is delivered as on `driver` (the column's own kind when
// no rule applies):
//   FB       BCD/FmtBCD, scale 2..15, precision 2..21        -> Float
//   all      Timestamp                                       -> Time
//   Ora      BCD, scale 2..4, precision 0..18, size 2..8     -> Currency
//   Ora      FmtBCD, scale 0..38, precision 0..38, size 2..8 -> Float
//   Ora      BCD, scale 0, precision 0..9                    -> Integer
//   Ora, PG  DateTime -> Date;  WideMemo -> Memo
//   PG       BCD -> Currency;  FmtBCD -> Float;  WideText -> Text
db::FieldKind DeliveredKind(db::Dialect driver, const SourceColumn& column);

// True when DeliveredKind only renames the kind: the values (double, text)
// stay exactly as the driver read them. The date rules would cut values (a
// timestamp to its date or its time) and are not applied to read rows.
bool SameValues(db::FieldKind from, db::FieldKind to);

}  // namespace navro::components
