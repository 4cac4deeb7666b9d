// Conversion between XSQLVAR buffers and Values, blobs included.
#include <cmath>
#include <cstring>
#include <string_view>

#include "Platform/Db/Firebird/FirebirdApi.h"
#include "Platform/Db/NumberText.h"
#include "Platform/Db/ValueText.h"

namespace navro::db::firebird {

namespace {

// Firebird character set ids, as they appear in the low byte of sqlsubtype. Any other id counts as
// one byte per character and gets no CHARACTER SET clause in a widened cast.
constexpr int kCharsetNone = 0;
constexpr int kCharsetOctets = 1;
constexpr int kCharsetUnicodeFss = 3;
constexpr int kCharsetUtf8 = 4;

// The low bit of sqltype marks a nullable value that uses sqlind. Masking it off lets SQL_TEXT|1
// and SQL_TEXT compare as the same type.
int BaseType(const XSQLVAR& v) { return v.sqltype & ~1; }
int Charset(const XSQLVAR& v) { return v.sqlsubtype & 0xFF; }

// Days since 0000-03-01 of a proleptic Gregorian date, and back.
constexpr int DaysFromCivil(int y, int m, int d) {
  y -= m <= 2;
  const int era = (y >= 0 ? y : y - 399) / 400;
  const int yoe = y - era * 400;
  const int doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe;
}

// Inverse of DaysFromCivil over 400-year eras of 146097 days. Example: 730485 gives era 5, doe 0,
// yoe 0, doy 0, mp 0, d 1, m 3, so the year is 0 + 5 * 400 + 0 = 2000 and the date is 2000-03-01.
constexpr Date CivilFromDays(int z) {
  const int era = (z >= 0 ? z : z - 146096) / 146097;
  const int doe = z - era * 146097;
  const int yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int mp = (5 * doy + 2) / 153;
  const int d = doy - (153 * mp + 2) / 5 + 1;
  const int m = mp + (mp < 10 ? 3 : -9);
  return Date{yoe + era * 400 + (m <= 2), m, d};
}

// ISC dates count days from 17 November 1858; times count 1/10000 s.
constexpr int kIscEpochOffset = DaysFromCivil(1858, 11, 17);

// ISC day 0 is 1858-11-17, so adding the offset moves an ISC day number onto the count
// CivilFromDays expects.
Date DecodeDate(ISC_DATE d) { return CivilFromDays(static_cast<int>(d) + kIscEpochOffset); }
ISC_DATE EncodeDate(const Date& d) { return DaysFromCivil(d.year, d.month, d.day) - kIscEpochOffset; }

// Example: t = 453015000 gives seconds 45301, which is 12:35:01, and 453015000 % 10000 / 10 = 500
// ms. The last tenth of a millisecond is dropped.
Time DecodeTime(ISC_TIME t) {
  unsigned seconds = t / 10000;
  return Time{static_cast<int>(seconds / 3600), static_cast<int>(seconds / 60 % 60), static_cast<int>(seconds % 60),
              static_cast<int>(t % 10000 / 10)};
}
// The largest value, 86399 * 10000 + 9990, is below 2^31, so the int arithmetic cannot overflow
// for a time that CheckTime accepted.
ISC_TIME EncodeTime(const Time& t) {
  return static_cast<ISC_TIME>(((t.hour * 60 + t.minute) * 60 + t.second) * 10000 + t.millisecond * 10);
}

// Dates and times are checked before encoding, so an invalid value never reaches the day and tick
// arithmetic.
void CheckDate(const Date& d, const std::string& name) {
  if (!IsValidDate(d)) throw DbError("Data inválida no parâmetro " + name + ".");
}
void CheckTime(const Time& t, const std::string& name) {
  if (!IsValidTime(t)) throw DbError("Hora inválida no parâmetro " + name + ".");
}

// Reads the whole blob into memory, within the transaction in h. isc_segment means the segment did
// not fit in chunk and the rest follows on the next call, so it is appended and the loop
// continues, just as on 0. On a failure the error is taken from status before the close, which
// reports into a separate Status, so the original error is the one thrown.
std::string ReadBlob(const ISC_QUAD& id, Handles h) {
  Status status;
  isc_blob_handle blob = 0;
  ISC_QUAD blobId = id;
  isc_open_blob2(status, h.db, h.tr, &blob, &blobId, 0, nullptr);
  Check(status);
  std::string content;
  char chunk[32768];
  for (;;) {
    unsigned short got = 0;
    ISC_STATUS rc = isc_get_segment(status, &blob, &got, sizeof chunk, chunk);
    if (rc == 0 || rc == isc_segment) {
      content.append(chunk, got);
      continue;
    }
    if (rc == isc_segstr_eof) break;
    DbError error = ErrorFromStatus(status);
    Status ignored;
    isc_close_blob(ignored, &blob);
    throw error;
  }
  isc_close_blob(status, &blob);
  Check(status);
  return content;
}

// Creates the blob in h.tr and returns its id, which is stored into the parameter. Segments are at
// most 32768 bytes because the segment length is an unsigned short. Empty content writes no
// segment but still yields an id. A failed write cancels the blob instead of closing it.
ISC_QUAD WriteBlob(std::string_view content, Handles h) {
  Status status;
  isc_blob_handle blob = 0;
  ISC_QUAD id{};
  isc_create_blob2(status, h.db, h.tr, &blob, &id, 0, nullptr);
  Check(status);
  constexpr std::size_t kSegment = 32768;
  for (std::size_t pos = 0; pos < content.size(); pos += kSegment) {
    std::size_t n = std::min(kSegment, content.size() - pos);
    if (isc_put_segment(status, &blob, static_cast<unsigned short>(n), content.data() + pos)) {
      DbError error = ErrorFromStatus(status);
      Status ignored;
      isc_cancel_blob(ignored, &blob);
      throw error;
    }
  }
  isc_close_blob(status, &blob);
  Check(status);
  return id;
}

// memcpy reads the value even when sqldata is not aligned for T.
template <typename T>
T Load(const char* p) {
  T v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// The XSQLVAR is rewritten to describe the value's own type (nullable, scale 0) in place of the
// described one, and Firebird converts it to the column's type. The bytes are copied into a buffer
// taken from owner.
template <typename T>
void Store(XSQLVAR& var, SqlDa& owner, int type, T v) {
  var.sqltype = static_cast<ISC_SHORT>(type | 1);
  var.sqlscale = 0;
  var.sqllen = sizeof(T);
  var.sqldata = owner.buffer(sizeof(T));
  std::memcpy(var.sqldata, &v, sizeof v);
}

// 32767 is the largest length an ISC_SHORT sqllen can hold. A text target keeps its described
// character set. Any other target gets NONE, and Firebird converts the characters to the target
// type, for example "5" to INTEGER.
void StoreText(XSQLVAR& var, SqlDa& owner, std::string_view text, const std::string& name) {
  if (text.size() > 32767) throw DbError("Texto longo demais para o parâmetro " + name + ".");
  int type = BaseType(var);
  bool textTarget = type == SQL_TEXT || type == SQL_VARYING;
  var.sqlsubtype = static_cast<ISC_SHORT>(textTarget ? var.sqlsubtype : kCharsetNone);
  var.sqltype = SQL_TEXT | 1;
  var.sqlscale = 0;
  var.sqllen = static_cast<ISC_SHORT>(text.size());
  var.sqldata = owner.buffer(text.size());
  std::memcpy(var.sqldata, text.data(), text.size());
}

// The most bytes one character can take. It turns sqllen, a byte count, into a capacity in
// characters.
int BytesPerChar(const XSQLVAR& v) {
  return Charset(v) == kCharsetUtf8 ? 4 : Charset(v) == kCharsetUnicodeFss ? 3 : 1;
}

// Characters of `text` as Firebird counts them for the parameter's character set.
std::size_t CharacterCount(std::string_view text, const XSQLVAR& v) {
  if (BytesPerChar(v) == 1) return text.size();
  std::size_t n = 0;
  for (char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
  return n;
}

// nullptr for any other id leaves the widened cast without a CHARACTER SET clause.
const char* CharsetName(int id) {
  switch (id) {
    case kCharsetNone: return "NONE";
    case kCharsetOctets: return "OCTETS";
    case kCharsetUnicodeFss: return "UNICODE_FSS";
    case kCharsetUtf8: return "UTF8";
    default: return nullptr;
  }
}

}  // namespace

// Returns an empty string when the placeholder stays "?". That happens for a value that is not
// text, a parameter that is not CHAR/VARCHAR, a text that fits, or a text past the limit. Example:
// VARCHAR(10) in UTF8 has sqllen 40 and capacity 10. A 100-character text widens 64 to 128, below
// the limit 32765 / 4 = 8191, and gives "CAST(? AS VARCHAR(128) CHARACTER SET UTF8)".
std::string WidenedPlaceholder(const XSQLVAR& var, const Value& value) {
  const auto* text = std::get_if<std::string>(&value);
  const int type = BaseType(var);
  if (!text || (type != SQL_TEXT && type != SQL_VARYING)) return {};
  const std::size_t capacity = static_cast<std::size_t>(std::max<ISC_SHORT>(var.sqllen, 0)) / BytesPerChar(var);
  const std::size_t length = CharacterCount(*text, var);
  if (length <= capacity) return {};
  // Lengths rounded up to a power of two, so that texts of many lengths share
  // a few prepared forms of the statement.
  const std::size_t limit = 32765 / BytesPerChar(var);
  std::size_t widened = 64;
  while (widened < length) widened *= 2;
  widened = std::min(widened, limit);
  // Past the limit the original placeholder stays, so Firebird raises its own truncation error.
  if (length > widened) return {};
  std::string cast = "CAST(? AS VARCHAR(" + std::to_string(widened) + ")";
  if (const char* charset = CharsetName(Charset(var))) cast += std::string(" CHARACTER SET ") + charset;
  return cast + ")";
}

// Text sizes are in characters: sqllen 40 in UTF8 gives 10. Integer storage with a negative scale
// holds a NUMERIC/DECIMAL value and so becomes FmtBCD. BLOB sub-type 1 is text.
Field DescribeColumn(const XSQLVAR& var) {
  Field f;
  f.name.assign(var.aliasname, static_cast<std::size_t>(std::max<ISC_SHORT>(var.aliasname_length, 0)));
  switch (BaseType(var)) {
    case SQL_TEXT:
    case SQL_VARYING:
      f.kind = FieldKind::Text;
      f.size = var.sqllen / BytesPerChar(var);
      break;
    case SQL_SHORT: f.kind = var.sqlscale < 0 ? FieldKind::FmtBCD : FieldKind::SmallInt; break;
    case SQL_LONG: f.kind = var.sqlscale < 0 ? FieldKind::FmtBCD : FieldKind::Integer; break;
    case SQL_INT64: f.kind = var.sqlscale < 0 ? FieldKind::FmtBCD : FieldKind::LargeInt; break;
    case SQL_FLOAT:
    case SQL_DOUBLE:
    case SQL_D_FLOAT: f.kind = FieldKind::Float; break;
    case SQL_TYPE_DATE: f.kind = FieldKind::Date; break;
    case SQL_TYPE_TIME: f.kind = FieldKind::Time; break;
    case SQL_TIMESTAMP: f.kind = FieldKind::DateTime; break;
    case SQL_BOOLEAN: f.kind = FieldKind::Boolean; break;
    case SQL_BLOB: f.kind = var.sqlsubtype == 1 ? FieldKind::Memo : FieldKind::Blob; break;
    case SQL_NULL: f.kind = FieldKind::Text; break;
    default:
      throw DbError("Tipo de coluna não suportado (" + std::to_string(BaseType(var)) + ") na coluna " + f.name + ".");
  }
  // Example: NUMERIC(9,2) has sqlscale -2, so the size is 2.
  if (f.kind == FieldKind::FmtBCD) f.size = -var.sqlscale;  // the scale, as for the other drivers
  return f;
}

// A nullable column whose indicator is negative reads as the empty Value. Scaled integers become
// doubles: INT64 12345 with scale -2 gives 123.45. A blob is read through h, so its transaction
// must still be open.
Value ReadColumn(const XSQLVAR& var, Handles h) {
  if ((var.sqltype & 1) && var.sqlind && *var.sqlind < 0) return {};
  const char* p = var.sqldata;
  auto scaled = [&var](std::int64_t v) -> Value {
    if (var.sqlscale >= 0) return v;
    return static_cast<double>(v) / std::pow(10.0, -var.sqlscale);
  };
  switch (BaseType(var)) {
    case SQL_TEXT: {
      // OCTETS keeps trailing blanks, because for binary bytes a 0x20 is data.
      std::string_view s(p, static_cast<std::size_t>(var.sqllen));
      if (Charset(var) != kCharsetOctets)
        while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
      return std::string(s);
    }
    case SQL_VARYING: {
      // A VARYING buffer starts with a 2-byte length and then the bytes. The length is capped at
      // sqllen so a bad prefix cannot read past the buffer.
      auto len = static_cast<std::size_t>(Load<std::uint16_t>(p));
      return std::string(p + 2, std::min<std::size_t>(len, static_cast<std::size_t>(var.sqllen)));
    }
    case SQL_SHORT: return scaled(Load<std::int16_t>(p));
    case SQL_LONG: return scaled(Load<std::int32_t>(p));
    case SQL_INT64: return scaled(Load<std::int64_t>(p));
    case SQL_FLOAT: return static_cast<double>(Load<float>(p));
    case SQL_DOUBLE:
    case SQL_D_FLOAT: return Load<double>(p);
    case SQL_TYPE_DATE: return DecodeDate(Load<ISC_DATE>(p));
    case SQL_TYPE_TIME: return DecodeTime(Load<ISC_TIME>(p));
    case SQL_TIMESTAMP: {
      auto ts = Load<ISC_TIMESTAMP>(p);
      return DateTime{DecodeDate(ts.timestamp_date), DecodeTime(ts.timestamp_time)};
    }
    case SQL_BOOLEAN: return Load<FB_BOOLEAN>(p) != 0;
    case SQL_BLOB: return ReadBlob(Load<ISC_QUAD>(p), h);
    default: return {};
  }
}

// A null keeps the described type and gets a buffer of at least sqllen bytes (minimum 8) plus 2,
// so a VARYING length prefix also fits, with indicator -1. A non-null value gets indicator 0 and
// is stored in its own type, except for the conversions below.
void BindParameter(XSQLVAR& var, const Value& value, SqlDa& owner, Handles h, const std::string& name) {
  const int target = BaseType(var);
  if (IsNull(value)) {
    var.sqltype = static_cast<ISC_SHORT>(target | 1);
    var.sqldata = owner.buffer(static_cast<std::size_t>(std::max<ISC_SHORT>(var.sqllen, 8)) + 2);
    var.sqlind = reinterpret_cast<ISC_SHORT*>(owner.buffer(sizeof(ISC_SHORT)));
    *var.sqlind = -1;
    return;
  }
  var.sqlind = reinterpret_cast<ISC_SHORT*>(owner.buffer(sizeof(ISC_SHORT)));
  *var.sqlind = 0;

  const bool numericTarget = target == SQL_SHORT || target == SQL_LONG || target == SQL_INT64 ||
                             target == SQL_FLOAT || target == SQL_DOUBLE || target == SQL_D_FLOAT;
  // A blob parameter is written as a new blob in h.tr before the statement runs. Text goes in
  // as-is, and other values go in as their ValueToText form.
  if (target == SQL_BLOB) {
    std::string content = std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : ValueToText(value);
    return Store(var, owner, SQL_BLOB, WriteBlob(content, h));
  }
  if (const bool* b = std::get_if<bool>(&value)) {
    if (target == SQL_BOOLEAN) return Store<FB_BOOLEAN>(var, owner, SQL_BOOLEAN, *b ? 1 : 0);
    // true becomes BIGINT 1 for a numeric target and the text "1" for any other non-boolean
    // target.
    if (numericTarget) return Store<std::int64_t>(var, owner, SQL_INT64, *b ? 1 : 0);
    return StoreText(var, owner, *b ? "1" : "0", name);
  }
  if (const auto* i = std::get_if<std::int64_t>(&value)) {
    if (target == SQL_BOOLEAN) return Store<FB_BOOLEAN>(var, owner, SQL_BOOLEAN, *i != 0);
    return Store<std::int64_t>(var, owner, SQL_INT64, *i);
  }
  if (const auto* d = std::get_if<double>(&value)) {
    if (!std::isfinite(*d)) throw DbError("Número inválido no parâmetro " + name + ".");
    if (target == SQL_BOOLEAN) return Store<FB_BOOLEAN>(var, owner, SQL_BOOLEAN, *d != 0);
    return Store<double>(var, owner, SQL_DOUBLE, *d);
  }
  if (const auto* s = std::get_if<std::string>(&value)) {
    if (numericTarget) {
      // A scale or a floating target needs decimal syntax, and the integer types need digits
      // within their range. So "70000" for a SMALLINT is refused here, before the statement runs.
      const NumericKind kind = var.sqlscale != 0 || target == SQL_FLOAT || target == SQL_DOUBLE || target == SQL_D_FLOAT
                                   ? NumericKind::Decimal
                               : target == SQL_SHORT ? NumericKind::Integer16
                               : target == SQL_LONG  ? NumericKind::Integer32
                                                     : NumericKind::Integer64;
      if (!TextFitsNumber(*s, kind))
        throw DbError("Valor não numérico no parâmetro " + name + ": " + *s, false, false, true);
    }
    return StoreText(var, owner, *s, name);
  }
  if (const auto* date = std::get_if<Date>(&value)) {
    CheckDate(*date, name);
    return Store<ISC_DATE>(var, owner, SQL_TYPE_DATE, EncodeDate(*date));
  }
  if (const auto* time = std::get_if<Time>(&value)) {
    CheckTime(*time, name);
    return Store<ISC_TIME>(var, owner, SQL_TYPE_TIME, EncodeTime(*time));
  }
  if (const auto* dt = std::get_if<DateTime>(&value)) {
    CheckDate(dt->date, name);
    CheckTime(dt->time, name);
    return Store<ISC_TIMESTAMP>(var, owner, SQL_TIMESTAMP, ISC_TIMESTAMP{EncodeDate(dt->date), EncodeTime(dt->time)});
  }
}

}  // namespace navro::db::firebird
