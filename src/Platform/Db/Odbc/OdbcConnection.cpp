/*
 * Runs queries through ODBC for the Oracle and PostgreSQL dialects. Each statement binds the query
 * to ? placeholders, takes a fresh statement handle, prepares it and copies every value into
 * ParameterBuffers that last until execution. When the statement yields columns, they are
 * described and read into a DataSet with SQLGetData. A transaction turns autocommit off until
 * commit or rollback turns it back on. Failures go through error(), which builds a DbError from
 * the diagnostic records and sets the lost_ flag that healthy() reports. cancel() may come from
 * another thread and reaches the running statement through active_ under activeMutex_.
 */
#include "Platform/Db/Odbc/OdbcConnection.h"

#include <sql.h>
#include <sqlext.h>

#include <cmath>
#include <cstring>
#include <optional>
#include <deque>
#include <mutex>

#include "Platform/Db/Odbc/OdbcText.h"
#include "Platform/Db/Parameters.h"
#include "Platform/Db/ValueText.h"
#include "Utils/Text.h"

namespace navro::db::odbc {

namespace {

// SQL_SUCCESS_WITH_INFO counts as success, and its warnings are not reported.
bool Ok(SQLRETURN rc) { return rc == SQL_SUCCESS || rc == SQL_SUCCESS_WITH_INFO; }

// Oracle errors that end the session (ORA-00028, 01012, 01033, 01034, 01089,
// 01092, 03113, 03114, 03135 and the TNS errors of a vanished listener).
bool IsOracleConnectionError(SQLINTEGER native) {
  switch (native) {
    case 28: case 1012: case 1033: case 1034: case 1089: case 1092: case 3113: case 3114: case 3135:
    case 12514: case 12528: case 12537: case 12541: case 12547: case 12570: case 12571:
      return true;
    default:
      return false;
  }
}

// Braces a value that holds ; { } or starts or ends with a blank, doubling each }. Example: pa;ss}
// becomes {pa;ss}}}.
std::string ConnectionValue(const std::string& v) {
  bool brace = v.find_first_of(";{}") != std::string::npos ||
               (!v.empty() && (v.front() == ' ' || v.back() == ' '));
  if (!brace) return v;
  return "{" + utils::ReplaceAll(v, "}", "}}") + "}";
}

// Statement handle freed at scope end.
class StatementHandle {
 public:
  // The allocation result is kept rather than thrown, so run() can build the error from the
  // connection's diagnostics.
  explicit StatementHandle(SQLHDBC dbc) { rc_ = SQLAllocHandle(SQL_HANDLE_STMT, dbc, &handle_); }
  ~StatementHandle() {
    if (handle_) SQLFreeHandle(SQL_HANDLE_STMT, handle_);
  }
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  SQLHSTMT get() const { return handle_; }
  SQLRETURN allocResult() const { return rc_; }

 private:
  SQLHSTMT handle_ = SQL_NULL_HSTMT;
  SQLRETURN rc_;
};

// Memory that must live until the statement has run: parameter values and indicators.
struct ParameterBuffers {
  // Deques keep earlier elements in place as more are added, which matters because
  // SQLBindParameter holds pointers into them until SQLExecute.
  std::deque<std::vector<char>> data;
  std::deque<SQLLEN> indicators;
  // Each buffer has sizeof(SQLWCHAR) extra zero bytes after the copy, so wide text ends in a
  // terminator. A size of 0 still returns a usable pointer.
  char* bytes(const void* src, std::size_t size) {
    data.emplace_back(size + sizeof(SQLWCHAR));
    if (size) std::memcpy(data.back().data(), src, size);
    return data.back().data();
  }
  SQLLEN* indicator(SQLLEN v) {
    indicators.push_back(v);
    return &indicators.back();
  }
};

struct Column {
  Field field;
  SQLSMALLINT sqlType;
  bool fixed;  // SQL_CHAR / SQL_WCHAR: blanks padded to the width
};

// DECIMAL/NUMERIC with scale 0 maps by precision: (4,0) gives SmallInt, (9,0) gives Integer,
// (18,0) gives LargeInt. Precision 19 and above, or any scale, gives FmtBCD. Unknown types become
// Text and are read as wide text.
FieldKind KindOf(SQLSMALLINT type, SQLULEN precision, SQLSMALLINT scale) {
  switch (type) {
    case SQL_CHAR: case SQL_VARCHAR: case SQL_WCHAR: case SQL_WVARCHAR: return FieldKind::Text;
    case SQL_LONGVARCHAR: case SQL_WLONGVARCHAR: return FieldKind::Memo;
    case SQL_TINYINT: case SQL_SMALLINT: return FieldKind::SmallInt;
    case SQL_INTEGER: return FieldKind::Integer;
    case SQL_BIGINT: return FieldKind::LargeInt;
    case SQL_DECIMAL: case SQL_NUMERIC:
      if (scale == 0 && precision > 0) {
        if (precision <= 4) return FieldKind::SmallInt;
        if (precision <= 9) return FieldKind::Integer;
        if (precision <= 18) return FieldKind::LargeInt;
      }
      return FieldKind::FmtBCD;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: return FieldKind::Float;
    case SQL_TYPE_DATE: case SQL_DATE: return FieldKind::Date;
    case SQL_TYPE_TIME: case SQL_TIME: return FieldKind::Time;
    case SQL_TYPE_TIMESTAMP: case SQL_TIMESTAMP: return FieldKind::DateTime;
    case SQL_BIT: return FieldKind::Boolean;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY: return FieldKind::Blob;
    default: return FieldKind::Text;
  }
}

bool IsBinaryType(SQLSMALLINT t) { return t == SQL_BINARY || t == SQL_VARBINARY || t == SQL_LONGVARBINARY; }

class OdbcConnection final : public Connection {
 public:
  // Allocates the environment, sets ODBC 3 behaviour, allocates the connection, sets a 15 s login
  // timeout and connects without prompting. Each failure frees what was already allocated. A
  // connect error is marked lost through error(..., true).
  explicit OdbcConnection(const ConnectionParams& params) : dialect_(params.dialect) {
    if (!Ok(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &env_))) throw DbError("Não foi possível iniciar o ODBC.");
    SQLSetEnvAttr(env_, SQL_ATTR_ODBC_VERSION, reinterpret_cast<SQLPOINTER>(SQL_OV_ODBC3), 0);
    if (!Ok(SQLAllocHandle(SQL_HANDLE_DBC, env_, &dbc_))) {
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      throw DbError("Não foi possível iniciar a conexão ODBC.");
    }
    SQLSetConnectAttr(dbc_, SQL_ATTR_LOGIN_TIMEOUT, reinterpret_cast<SQLPOINTER>(15), 0);
    WideString cs = ToWide(ConnectionString(params));
    SQLRETURN rc = SQLDriverConnectW(dbc_, nullptr, cs.data(), static_cast<SQLSMALLINT>(cs.size()), nullptr, 0,
                                     nullptr, SQL_DRIVER_NOPROMPT);
    if (!Ok(rc)) {
      DbError e = error(SQL_HANDLE_DBC, dbc_, true);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
      SQLFreeHandle(SQL_HANDLE_ENV, env_);
      dbc_ = env_ = nullptr;
      throw e;
    }
    connected_ = true;
  }

  // An open transaction is rolled back before disconnecting.
  ~OdbcConnection() override {
    if (dbc_) {
      if (inTx_) SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_ROLLBACK);
      if (connected_) SQLDisconnect(dbc_);
      SQLFreeHandle(SQL_HANDLE_DBC, dbc_);
    }
    if (env_) SQLFreeHandle(SQL_HANDLE_ENV, env_);
  }

  Dialect dialect() const override { return dialect_; }

  DataSet open(const Query& q) override {
    DataSet rows;
    run(q, &rows);
    rows.first();
    return rows;
  }

  // Returns the affected row count, or 0 for a statement that returns columns, whose rows
  // execute() does not read.
  std::int64_t execute(const Query& q) override { return run(q, nullptr); }

  void startTransaction() override {
    if (inTx_) throw DbError("Já existe uma transação ativa nesta conexão.");
    setAutoCommit(false);
    inTx_ = true;
  }
  bool inTransaction() const override { return inTx_; }

  void commit() override {
    if (!inTx_) return;
    endTransaction(SQL_COMMIT);
  }

  // Commits but leaves autocommit off and inTx_ set, so the following statements run in a new
  // transaction on the same connection.
  void commitRetaining() override {
    if (!inTx_) return;
    if (!Ok(SQLEndTran(SQL_HANDLE_DBC, dbc_, SQL_COMMIT))) throw error(SQL_HANDLE_DBC, dbc_);
  }

  void rollback() override {
    if (!inTx_) return;
    endTransaction(SQL_ROLLBACK);
  }

  bool healthy() const override { return !lost_; }

  // SQLCancel on the running statement is allowed from another thread; the
  // handle is read under the lock that run() holds while it frees it.
  void cancel() override {
    std::lock_guard lock(activeMutex_);
    if (active_ != SQL_NULL_HSTMT) SQLCancel(active_);
  }

 private:
  // Publishes the running statement to cancel() for the scope's lifetime.
  class ActiveStatement {
   public:
    // Publishes h for the scope's lifetime; the destructor clears it before StatementHandle frees
    // the handle, because active is declared after stmt.
    ActiveStatement(OdbcConnection& c, SQLHSTMT h) : c_(c) {
      std::lock_guard lock(c_.activeMutex_);
      c_.active_ = h;
    }
    ~ActiveStatement() {
      std::lock_guard lock(c_.activeMutex_);
      c_.active_ = SQL_NULL_HSTMT;
    }
    ActiveStatement(const ActiveStatement&) = delete;
    ActiveStatement& operator=(const ActiveStatement&) = delete;

   private:
    OdbcConnection& c_;
  };

  void setAutoCommit(bool on) {
    SQLRETURN rc = SQLSetConnectAttr(dbc_, SQL_ATTR_AUTOCOMMIT,
                                     reinterpret_cast<SQLPOINTER>(on ? SQL_AUTOCOMMIT_ON : SQL_AUTOCOMMIT_OFF), 0);
    if (!Ok(rc)) throw error(SQL_HANDLE_DBC, dbc_);
  }

  // inTx_ is cleared first, so the object is out of the transaction even when the end fails.
  // Autocommit is restored on both paths. If restoring it also fails, the connection is marked
  // lost and the original error is thrown.
  void endTransaction(SQLSMALLINT how) {
    inTx_ = false;
    SQLRETURN rc = SQLEndTran(SQL_HANDLE_DBC, dbc_, how);
    if (!Ok(rc)) {
      DbError e = error(SQL_HANDLE_DBC, dbc_);
      try {
        setAutoCommit(true);
      } catch (const DbError&) {
        lost_ = true;
      }
      throw e;
    }
    setAutoCommit(true);
  }

  // The diagnostics of a failed call as a DbError; marks the connection lost when they say so.
  DbError error(SQLSMALLINT handleType, SQLHANDLE handle, bool connecting = false) {
    std::string message;
    bool lost = connecting, duplicate = false;
    for (SQLSMALLINT i = 1;; ++i) {
      SQLWCHAR state[6] = {};
      SQLWCHAR text[2048];
      SQLINTEGER native = 0;
      SQLSMALLINT len = 0;
      SQLRETURN rc = SQLGetDiagRecW(handleType, handle, i, state, &native, text, 2048, &len);
      if (!Ok(rc)) break;
      std::string sqlstate = FromWide(state, 5);
      std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(len, 0)), 2047);
      if (!message.empty()) message += '\n';
      message += FromWide(text, n);
      if (sqlstate.rfind("08", 0) == 0) lost = true;
      if (dialect_ == Dialect::Ora && IsOracleConnectionError(native)) lost = true;
      if (sqlstate == "23505") duplicate = true;
      if (sqlstate == "23000" && (dialect_ != Dialect::Ora || native == 1)) duplicate = true;
    }
    if (!connecting && dbc_) {
      SQLUINTEGER dead = SQL_CD_FALSE;
      if (Ok(SQLGetConnectAttr(dbc_, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) && dead == SQL_CD_TRUE) lost = true;
    }
    if (message.empty()) message = "Erro desconhecido do ODBC.";
    if (lost) lost_ = true;
    return DbError(message, lost, duplicate);
  }

  // The statement handle and parameter buffers live only for this call. An SQLExecute result of
  // SQL_NO_DATA, such as an UPDATE that matches no row, is not an error and returns 0.
  std::int64_t run(const Query& q, DataSet* rows) {
    BoundSql bound = BindQuery(q, PlaceholderStyle::Question);
    const std::vector<const Value*>& values = bound.values;
    StatementHandle stmt(dbc_);
    if (!Ok(stmt.allocResult())) throw error(SQL_HANDLE_DBC, dbc_);
    SQLHSTMT h = stmt.get();
    ActiveStatement active(*this, h);

    WideString sql = ToWide(bound.sql);
    if (!Ok(SQLPrepareW(h, sql.data(), static_cast<SQLINTEGER>(sql.size())))) throw error(SQL_HANDLE_STMT, h);
    ParameterBuffers buffers;
    for (std::size_t i = 0; i < values.size(); ++i)
      bind(h, static_cast<SQLUSMALLINT>(i + 1), *values[i], buffers, bound.names[i]);

    SQLRETURN rc = SQLExecute(h);
    if (!Ok(rc) && rc != SQL_NO_DATA) throw error(SQL_HANDLE_STMT, h);

    SQLLEN affected = 0;
    SQLSMALLINT columns = 0;
    SQLNumResultCols(h, &columns);
    // The cursor is closed whether or not rows are read.
    if (columns > 0) {
      if (rows) fetch(h, columns, q, *rows);
      SQLCloseCursor(h);
      return 0;
    }
    // A negative SQLRowCount, the driver's "unknown", is reported as 0.
    if (rc != SQL_NO_DATA && Ok(SQLRowCount(h, &affected)) && affected > 0) return affected;
    return 0;
  }

  // The SQL type the statement expects for parameter `n`, or SQL_UNKNOWN_TYPE.
  static SQLSMALLINT describedType(SQLHSTMT h, SQLUSMALLINT n) {
    SQLSMALLINT type = SQL_UNKNOWN_TYPE, digits = 0, nullable = 0;
    SQLULEN size = 0;
    if (!Ok(SQLDescribeParam(h, n, &type, &size, &digits, &nullable))) return SQL_UNKNOWN_TYPE;
    return type;
  }

  // Every value is copied into b, so temporaries such as w may die before execution. A string goes
  // as binary when it holds a NUL, is not valid UTF-8 or the parameter is described as binary;
  // otherwise it goes as UTF-16. Past 8000 bytes or 4000 UTF-16 units the long types are used, and
  // the column size is at least 1 for an empty string.
  void bind(SQLHSTMT h, SQLUSMALLINT n, const Value& v, ParameterBuffers& b, const std::string& name) {
    SQLRETURN rc = SQL_SUCCESS;
    auto bindAs = [&](SQLSMALLINT cType, SQLSMALLINT sqlType, const void* data, std::size_t size, SQLULEN columnSize,
                      SQLSMALLINT digits, SQLLEN indicator) {
      char* p = b.bytes(data, size);
      rc = SQLBindParameter(h, n, SQL_PARAM_INPUT, cType, sqlType, columnSize, digits, p,
                            static_cast<SQLLEN>(size), b.indicator(indicator));
    };
    if (IsNull(v)) {
      SQLSMALLINT t = describedType(h, n);
      // A null binds an empty character buffer with SQL_NULL_DATA under the described type, or
      // VARCHAR when none is described.
      bindAs(SQL_C_CHAR, t == SQL_UNKNOWN_TYPE ? SQL_VARCHAR : t, "", 0, 1, 0, SQL_NULL_DATA);
    } else if (const bool* bv = std::get_if<bool>(&v)) {
      if (dialect_ == Dialect::Ora) {  // Oracle has no boolean columns: 1 and 0
        std::int64_t i = *bv ? 1 : 0;
        bindAs(SQL_C_SBIGINT, SQL_BIGINT, &i, sizeof i, 19, 0, 0);
      } else {
        unsigned char bit = *bv ? 1 : 0;
        bindAs(SQL_C_BIT, SQL_BIT, &bit, 1, 1, 0, 0);
      }
    } else if (const auto* i = std::get_if<std::int64_t>(&v)) {
      bindAs(SQL_C_SBIGINT, SQL_BIGINT, i, sizeof *i, 19, 0, 0);
    } else if (const auto* d = std::get_if<double>(&v)) {
      if (!std::isfinite(*d)) throw DbError("Número inválido no parâmetro " + name + ".");
      bindAs(SQL_C_DOUBLE, SQL_DOUBLE, d, sizeof *d, 15, 0, 0);
    } else if (const auto* s = std::get_if<std::string>(&v)) {
      bool binary = s->find('\0') != std::string::npos || !utils::IsValidUtf8(*s) || IsBinaryType(describedType(h, n));
      if (binary) {
        SQLSMALLINT t = s->size() > 8000 ? SQL_LONGVARBINARY : SQL_VARBINARY;
        bindAs(SQL_C_BINARY, t, s->data(), s->size(), std::max<std::size_t>(s->size(), 1), 0,
               static_cast<SQLLEN>(s->size()));
      } else {
        WideString w = ToWide(*s);
        SQLSMALLINT t = w.size() > 4000 ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
        std::size_t bytes = w.size() * sizeof(SQLWCHAR);
        bindAs(SQL_C_WCHAR, t, w.data(), bytes, std::max<std::size_t>(w.size(), 1), 0, static_cast<SQLLEN>(bytes));
      }
    } else if (const auto* date = std::get_if<Date>(&v)) {
      if (!IsValidDate(*date)) throw DbError("Data inválida no parâmetro " + name + ".");
      SQL_DATE_STRUCT ds{static_cast<SQLSMALLINT>(date->year), static_cast<SQLUSMALLINT>(date->month),
                         static_cast<SQLUSMALLINT>(date->day)};
      bindAs(SQL_C_TYPE_DATE, SQL_TYPE_DATE, &ds, sizeof ds, 10, 0, 0);
    } else if (const auto* time = std::get_if<Time>(&v)) {
      if (!IsValidTime(*time)) throw DbError("Hora inválida no parâmetro " + name + ".");
      // SQL_TIME_STRUCT has no fraction, so the milliseconds are dropped.
      SQL_TIME_STRUCT ts{static_cast<SQLUSMALLINT>(time->hour), static_cast<SQLUSMALLINT>(time->minute),
                         static_cast<SQLUSMALLINT>(time->second)};
      bindAs(SQL_C_TYPE_TIME, SQL_TYPE_TIME, &ts, sizeof ts, 8, 0, 0);
    } else if (const auto* dt = std::get_if<DateTime>(&v)) {
      if (!IsValidDate(dt->date) || !IsValidTime(dt->time)) throw DbError("Data inválida no parâmetro " + name + ".");
      // The fraction is in nanoseconds: 250 ms becomes 250000000, with 3 digits declared.
      SQL_TIMESTAMP_STRUCT ts{static_cast<SQLSMALLINT>(dt->date.year), static_cast<SQLUSMALLINT>(dt->date.month),
                              static_cast<SQLUSMALLINT>(dt->date.day), static_cast<SQLUSMALLINT>(dt->time.hour),
                              static_cast<SQLUSMALLINT>(dt->time.minute), static_cast<SQLUSMALLINT>(dt->time.second),
                              static_cast<SQLUINTEGER>(dt->time.millisecond) * 1000000u};
      bindAs(SQL_C_TYPE_TIMESTAMP, SQL_TYPE_TIMESTAMP, &ts, sizeof ts, 23, 3, 0);
    }
    if (!Ok(rc)) throw error(SQL_HANDLE_STMT, h);
  }

  // Names keep up to 255 characters, and PostgreSQL names are upper-cased. The size is the
  // character width for Text (capped at 2^30) and the scale for FmtBCD.
  std::vector<Column> describe(SQLHSTMT h, SQLSMALLINT count) {
    std::vector<Column> columns;
    for (SQLUSMALLINT c = 1; c <= static_cast<SQLUSMALLINT>(count); ++c) {
      SQLWCHAR name[256];
      SQLSMALLINT nameLen = 0, type = 0, scale = 0, nullable = 0;
      SQLULEN size = 0;
      if (!Ok(SQLDescribeColW(h, c, name, 256, &nameLen, &type, &size, &scale, &nullable)))
        throw error(SQL_HANDLE_STMT, h);
      Column col;
      col.field.name = FromWide(name, std::min<std::size_t>(static_cast<std::size_t>(std::max<SQLSMALLINT>(nameLen, 0)), 255));
      if (dialect_ == Dialect::PG) col.field.name = utils::UpperCase(col.field.name);
      col.field.kind = KindOf(type, size, scale);
      if (col.field.kind == FieldKind::Text) col.field.size = static_cast<int>(std::min<SQLULEN>(size, 1 << 30));
      if (col.field.kind == FieldKind::FmtBCD) col.field.size = scale > 0 ? scale : 0;
      col.sqlType = type;
      col.fixed = type == SQL_CHAR || type == SQL_WCHAR;
      columns.push_back(std::move(col));
    }
    return columns;
  }

  // Skipped rows are fetched and thrown away on the client. A negative maxRows means no limit, and
  // 0 fetches nothing. Example: skip 2 with maxRows 3 fetches five rows and keeps the third to
  // fifth.
  void fetch(SQLHSTMT h, SQLSMALLINT count, const Query& q, DataSet& rows) {
    std::vector<Column> columns = describe(h, count);
    std::vector<Field> fields;
    for (const auto& c : columns) fields.push_back(c.field);
    rows = DataSet(std::move(fields));
    std::int64_t toSkip = q.skip > 0 ? q.skip : 0, kept = 0;
    while (q.maxRows < 0 || kept < q.maxRows) {
      SQLRETURN rc = SQLFetch(h);
      if (rc == SQL_NO_DATA) break;
      if (!Ok(rc)) throw error(SQL_HANDLE_STMT, h);
      if (toSkip > 0) {
        --toSkip;
        continue;
      }
      DataSet::Row row;
      row.reserve(columns.size());
      for (std::size_t c = 0; c < columns.size(); ++c)
        row.push_back(read(h, static_cast<SQLUSMALLINT>(c + 1), columns[c]));
      rows.appendRow(std::move(row));
      ++kept;
    }
  }

  // Only for fixed-size C types, where sizeof out is the whole value.
  template <typename T>
  bool getFixed(SQLHSTMT h, SQLUSMALLINT c, SQLSMALLINT cType, T& out) {
    SQLLEN ind = 0;
    if (!Ok(SQLGetData(h, c, cType, &out, sizeof out, &ind))) throw error(SQL_HANDLE_STMT, h);
    return ind != SQL_NULL_DATA;
  }

  // Reads a long value in pieces. nullopt when null.
  std::optional<std::string> getLong(SQLHSTMT h, SQLUSMALLINT c, bool wide) {
    std::string out;
    WideString wout;
    std::vector<char> buffer(16384);
    const SQLSMALLINT cType = wide ? SQL_C_WCHAR : SQL_C_BINARY;
    const std::size_t terminator = wide ? sizeof(SQLWCHAR) : 0;
    for (;;) {
      SQLLEN ind = 0;
      SQLRETURN rc = SQLGetData(h, c, cType, buffer.data(), static_cast<SQLLEN>(buffer.size()), &ind);
      if (rc == SQL_NO_DATA) break;
      if (!Ok(rc)) throw error(SQL_HANDLE_STMT, h);
      if (ind == SQL_NULL_DATA) return std::nullopt;
      std::size_t got = (ind == SQL_NO_TOTAL || static_cast<std::size_t>(ind) > buffer.size() - terminator)
                            ? buffer.size() - terminator
                            : static_cast<std::size_t>(ind);
      if (wide) {
        got -= got % sizeof(SQLWCHAR);
        wout.append(reinterpret_cast<const SQLWCHAR*>(buffer.data()), got / sizeof(SQLWCHAR));
      } else {
        out.append(buffer.data(), got);
      }
      if (rc == SQL_SUCCESS) break;
    }
    if (wide) return FromWide(wout.data(), wout.size());
    return out;
  }

  // Integer kinds are read as 64-bit and FmtBCD as double. Time loses its fraction, and a
  // timestamp's nanoseconds become milliseconds. Blob reads raw bytes, while Text, Memo and any
  // other kind read as wide text, with trailing blanks removed only for fixed-width columns.
  Value read(SQLHSTMT h, SQLUSMALLINT c, const Column& col) {
    switch (col.field.kind) {
      case FieldKind::SmallInt:
      case FieldKind::Integer:
      case FieldKind::LargeInt: {
        SQLBIGINT v = 0;
        return getFixed(h, c, SQL_C_SBIGINT, v) ? Value(static_cast<std::int64_t>(v)) : Value();
      }
      case FieldKind::Float:
      case FieldKind::FmtBCD: {
        double v = 0;
        return getFixed(h, c, SQL_C_DOUBLE, v) ? Value(v) : Value();
      }
      case FieldKind::Boolean: {
        unsigned char v = 0;
        return getFixed(h, c, SQL_C_BIT, v) ? Value(v != 0) : Value();
      }
      case FieldKind::Date: {
        SQL_DATE_STRUCT d{};
        if (!getFixed(h, c, SQL_C_TYPE_DATE, d)) return {};
        return Date{d.year, d.month, d.day};
      }
      case FieldKind::Time: {
        SQL_TIME_STRUCT t{};
        if (!getFixed(h, c, SQL_C_TYPE_TIME, t)) return {};
        return Time{t.hour, t.minute, t.second, 0};
      }
      case FieldKind::DateTime: {
        SQL_TIMESTAMP_STRUCT t{};
        if (!getFixed(h, c, SQL_C_TYPE_TIMESTAMP, t)) return {};
        return DateTime{Date{t.year, t.month, t.day},
                        Time{t.hour, t.minute, t.second, static_cast<int>(t.fraction / 1000000u)}};
      }
      case FieldKind::Blob: {
        auto bytes = getLong(h, c, false);
        return bytes ? Value(std::move(*bytes)) : Value();
      }
      default: {
        auto text = getLong(h, c, true);
        if (!text) return {};
        if (col.fixed)
          while (!text->empty() && text->back() == ' ') text->pop_back();
        return std::move(*text);
      }
    }
  }

  Dialect dialect_;
  SQLHENV env_ = nullptr;
  SQLHDBC dbc_ = nullptr;
  std::mutex activeMutex_;
  SQLHSTMT active_ = SQL_NULL_HSTMT;  // the statement run() is running, for cancel()
  // Set only after a successful connect, so the destructor disconnects only an attached handle.
  bool connected_ = false;
  bool inTx_ = false;
  // Set by error() and endTransaction(), and never cleared.
  bool lost_ = false;
};

}  // namespace

// Oracle gets DBQ as host:port/database with default port 1521, or the database alone when there
// is no host. Example: host db, port 0, database sales gives DBQ=db:1521/sales. PostgreSQL gets
// SERVER, a PORT only when positive, and DATABASE, plus BoolsAsChar=0. UID and PWD are added only
// when not empty.
std::string ConnectionString(const ConnectionParams& p) {
  std::string driver = p.odbcDriver;
  if (driver.empty()) driver = p.dialect == Dialect::Ora ? "Oracle ODBC Driver" : "PostgreSQL Unicode";
  std::string cs = "DRIVER={" + utils::ReplaceAll(driver, "}", "}}") + "};";
  if (p.dialect == Dialect::Ora) {
    std::string dbq = p.host.empty() ? p.database
                                     : p.host + ":" + std::to_string(p.port > 0 ? p.port : 1521) + "/" + p.database;
    cs += "DBQ=" + ConnectionValue(dbq) + ";";
  } else {
    if (!p.host.empty()) cs += "SERVER=" + ConnectionValue(p.host) + ";";
    if (p.port > 0) cs += "PORT=" + std::to_string(p.port) + ";";
    cs += "DATABASE=" + ConnectionValue(p.database) + ";";
  }
  if (!p.user.empty()) cs += "UID=" + ConnectionValue(p.user) + ";";
  if (!p.password.empty()) cs += "PWD=" + ConnectionValue(p.password) + ";";
  if (p.dialect == Dialect::PG) cs += "BoolsAsChar=0;";
  return cs;
}

std::unique_ptr<Connection> Connect(const ConnectionParams& params) {
  return std::make_unique<OdbcConnection>(params);
}

}  // namespace navro::db::odbc
