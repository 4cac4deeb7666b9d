#pragma once
// Helpers over the ISC API shared by the Firebird driver's files.
#include <ibase.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Platform/Db/Connection.h"

namespace navro::db::firebird {

using Status = ISC_STATUS_ARRAY;

// True when the call that filled `status` failed.
inline bool Failed(const ISC_STATUS* status) { return status[0] == 1 && status[1] != 0; }

// DbError with the interpreted message of a failed call, flagged for lost
// connections and unique-key violations.
DbError ErrorFromStatus(const ISC_STATUS* status);
// The error codes of a failed call, the primary one first.
std::vector<ISC_STATUS> ErrorCodes(const ISC_STATUS* status);
[[noreturn]] void ThrowStatus(const ISC_STATUS* status);
inline void Check(const ISC_STATUS* status) {
  if (Failed(status)) ThrowStatus(status);
}

// The attach string: "host[/port]:path" or, with no host, the path alone.
std::string AttachString(const ConnectionParams& params);
// Database parameter block with user, password and the UTF8 character set.
std::string DatabaseParameterBlock(const ConnectionParams& params);

// An XSQLDA with its own data buffers.
class SqlDa {
 public:
  explicit SqlDa(int vars);
  XSQLDA* get() { return reinterpret_cast<XSQLDA*>(raw_.data()); }
  const XSQLDA* get() const { return reinterpret_cast<const XSQLDA*>(raw_.data()); }
  int count() const { return get()->sqld; }
  XSQLVAR& var(int i) { return get()->sqlvar[i]; }
  const XSQLVAR& var(int i) const { return get()->sqlvar[i]; }
  // Grows to the described count; true when it had to (describe again).
  bool growToDescribed();
  // Points every variable at a buffer of its described size, with a null indicator.
  void allocateOutput();
  // A buffer of `size` bytes owned by this SQLDA (for input values).
  char* buffer(std::size_t size);
  // A copy of the variables' descriptions, without their data: what a
  // described input SQLDA is bound from at each execution.
  SqlDa shape() const;

 private:
  std::vector<std::int64_t> raw_;  // 8-byte aligned
  std::vector<std::unique_ptr<std::int64_t[]>> buffers_;
  std::vector<ISC_SHORT> indicators_;
};

// Handles the column of one open statement needs to read blobs.
struct Handles {
  isc_db_handle* db;
  isc_tr_handle* tr;
};

// The field of a described output column.
Field DescribeColumn(const XSQLVAR& var);
// The value in a fetched output column.
Value ReadColumn(const XSQLVAR& var, Handles h);
// For a text value longer than the CHAR/VARCHAR parameter described by `var`
// holds: the placeholder written as a cast to a VARCHAR that holds it, so that
// the statement prepared again compares the whole text (no row matches)
// while an assignment to the column still fails with Firebird's truncation
// error. Empty when the value fits, is not text, or exceeds any VARCHAR.
std::string WidenedPlaceholder(const XSQLVAR& var, const Value& value);
// Points an input variable at `value`, converted to what the parameter takes.
void BindParameter(XSQLVAR& var, const Value& value, SqlDa& owner, Handles h, const std::string& name);

}  // namespace navro::db::firebird
