#include "Platform/Db/Firebird/FirebirdConnection.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "Platform/Db/Firebird/FirebirdApi.h"
#include "Platform/Db/Parameters.h"
#include "Platform/Db/StatementCache.h"
#include "Utils/Text.h"

namespace navro::db::firebird {

namespace {

constexpr int kLockTimeoutSeconds = 60;

const std::string& TransactionParameterBlock() {
  static const std::string tpb = [] {
  std::string tpb{static_cast<char>(isc_tpb_version3), static_cast<char>(isc_tpb_write),
                  static_cast<char>(isc_tpb_read_committed), static_cast<char>(isc_tpb_rec_version),
                  static_cast<char>(isc_tpb_wait), static_cast<char>(isc_tpb_lock_timeout), 4};
  for (int i = 0; i < 4; ++i) tpb += static_cast<char>((kLockTimeoutSeconds >> (8 * i)) & 0xFF);
  return tpb;
  }();
  return tpb;
}

const std::string& ReadOnlyTransactionParameterBlock() {
  static const std::string tpb{static_cast<char>(isc_tpb_version3), static_cast<char>(isc_tpb_read),
                               static_cast<char>(isc_tpb_read_committed), static_cast<char>(isc_tpb_rec_version),
                               static_cast<char>(isc_tpb_nowait)};
  return tpb;
}

const std::string& ReadSnapshotParameterBlock() {
  static const std::string tpb{static_cast<char>(isc_tpb_version3), static_cast<char>(isc_tpb_read),
                               static_cast<char>(isc_tpb_concurrency), static_cast<char>(isc_tpb_nowait)};
  return tpb;
}

// Statements a connection keeps prepared while it is borrowed.
constexpr std::size_t kCachedStatements = 128;

// A placeholder that holds text where the statement gives it no type.
constexpr const char* kUntypedTextCast = "CAST(? AS VARCHAR(8191) CHARACTER SET UTF8)";

// `sql` with the placeholder at positions[i] written as casts[i] where that is
// not empty (each cast holds one "?"); `positions` becomes those of the result.
std::string RewritePlaceholders(const std::string& sql, std::vector<std::size_t>& positions,
                                const std::vector<std::string>& casts) {
  std::string out;
  std::size_t copied = 0;
  for (std::size_t i = 0; i < positions.size(); ++i) {
    out.append(sql, copied, positions[i] - copied);
    copied = positions[i] + 1;
    const std::string& replacement = casts[i].empty() ? std::string("?") : casts[i];
    positions[i] = out.size() + replacement.find('?');
    out += replacement;
  }
  out.append(sql, copied);
  return out;
}

// Frees a statement handle when the statement is done.
class StatementHandle {
 public:
  explicit StatementHandle(isc_db_handle* db) {
    Status status;
    isc_dsql_allocate_statement(status, db, &handle_);
    Check(status);
  }
  ~StatementHandle() {
    Status status;
    if (handle_) isc_dsql_free_statement(status, &handle_, DSQL_drop);
  }
  StatementHandle(StatementHandle&& other) noexcept : handle_(std::exchange(other.handle_, 0)) {}
  StatementHandle& operator=(StatementHandle&&) = delete;
  StatementHandle(const StatementHandle&) = delete;
  StatementHandle& operator=(const StatementHandle&) = delete;
  isc_stmt_handle* get() { return &handle_; }

 private:
  isc_stmt_handle handle_ = 0;
};

int StatementType(isc_stmt_handle* stmt) {
  Status status;
  const char request[] = {isc_info_sql_stmt_type};
  char buffer[16] = {};
  isc_dsql_sql_info(status, stmt, sizeof request, request, sizeof buffer, buffer);
  Check(status);
  if (buffer[0] != isc_info_sql_stmt_type) return 0;
  short len = static_cast<short>(isc_vax_integer(buffer + 1, 2));
  return static_cast<int>(isc_vax_integer(buffer + 3, len));
}

// Rows inserted, updated and deleted by the statement just executed.
std::int64_t AffectedRows(isc_stmt_handle* stmt) {
  Status status;
  const char request[] = {isc_info_sql_records};
  char buffer[64] = {};
  isc_dsql_sql_info(status, stmt, sizeof request, request, sizeof buffer, buffer);
  if (Failed(status) || buffer[0] != isc_info_sql_records) return 0;
  std::int64_t total = 0;
  const char* p = buffer + 3;
  const char* end = buffer + sizeof buffer;
  while (p < end && *p != isc_info_end) {
    char item = *p++;
    short len = static_cast<short>(isc_vax_integer(p, 2));
    p += 2;
    if (len < 0 || p + len > end) break;
    long count = isc_vax_integer(p, len);
    p += len;
    if (item == isc_info_req_insert_count || item == isc_info_req_update_count || item == isc_info_req_delete_count)
      total += count;
  }
  return total;
}

class FirebirdConnection final : public Connection {
 public:
  explicit FirebirdConnection(const ConnectionParams& params) : dialect_(params.dialect) {
    std::string path = AttachString(params);
    std::string dpb = DatabaseParameterBlock(params);
    Status status;
    isc_attach_database(status, 0, path.c_str(), &db_, static_cast<short>(dpb.size()), dpb.data());
    Check(status);
  }

  ~FirebirdConnection() override {
    statements_.clear();
    Status status;
    if (tr_) isc_rollback_transaction(status, &tr_);
    if (readTr_) isc_commit_transaction(status, &readTr_);
    if (db_) isc_detach_database(status, &db_);
  }

  Dialect dialect() const override { return dialect_; }

  DataSet open(const Query& q) override {
    DataSet result;
    run(q, &result);
    result.first();
    return result;
  }

  std::int64_t execute(const Query& q) override { return run(q, nullptr); }

  void startTransaction() override {
    if (tr_) throw DbError("Já existe uma transação ativa nesta conexão.");
    tr_ = begin(TransactionParameterBlock());
  }
  void startReadSnapshot() override {
    if (tr_) throw DbError("Já existe uma transação ativa nesta conexão.");
    tr_ = begin(ReadSnapshotParameterBlock());
  }
  bool inTransaction() const override { return tr_ != 0; }

  void commit() override {
    if (!tr_) return;
    Status status;
    isc_commit_transaction(status, &tr_);
    fail(status);
  }

  void commitRetaining() override {
    if (!tr_) return;
    Status status;
    isc_commit_retaining(status, &tr_);
    fail(status);
  }

  void rollback() override {
    if (!tr_) return;
    Status status;
    isc_rollback_transaction(status, &tr_);
    if (Failed(status)) {
      tr_ = 0;  // the handle is gone either way; the engine rolls back a lost transaction
      fail(status);
    }
  }

  bool healthy() const override { return !lost_; }

  // fb_cancel_operation may be called from another thread while this one
  // waits in the engine; the running call fails with isc_cancelled and the
  // attachment stays usable.
  void cancel() override {
    Status status;
    isc_db_handle db = db_;
    fb_cancel_operation(status, &db, fb_cancel_raise);
  }

  void idle() override {
    // A prepared statement holds its tables against DROP from other
    // attachments, so an idle connection keeps none.
    statements_.clear();
    if (!readTr_) return;
    Status status;
    isc_commit_transaction(status, &readTr_);
    if (Failed(status)) {
      readTr_ = 0;
      fail(status);
    }
  }

 private:
  isc_tr_handle begin(const std::string& tpb) {
    isc_tr_handle tr = 0;
    Status status;
    isc_start_transaction(status, &tr, 1, &db_, static_cast<unsigned short>(tpb.size()), tpb.data());
    fail(status);
    return tr;
  }

  // Throws the error of a failed call, remembering when the connection is lost.
  void fail(const ISC_STATUS* status) {
    if (!Failed(status)) return;
    lastCodes_ = ErrorCodes(status);
    DbError error = ErrorFromStatus(status);
    if (error.connectionLost()) lost_ = true;
    throw error;
  }

  // A prepared statement with what Firebird described of it.
  struct Prepared {
    StatementHandle handle;
    SqlDa out;                            // the result columns, with buffers
    SqlDa in;                             // the parameters as described, without values
    int type = 0;                         // isc_info_sql_stmt_*
    std::vector<Field> fields;
    std::vector<std::string> names;       // of each "?", in order
    std::string sql;                      // as prepared, with "?" placeholders
    std::vector<std::size_t> positions;   // of each "?" in `sql`; empty when none may be widened
  };

  // Runs one statement; fills `rows` when given. Returns the affected row count.
  //
  // In automatic-commit mode statements are prepared, and SELECTs run, in a
  // read-only read-committed transaction that the connection keeps until it
  // goes idle or runs DDL: Firebird treats such a transaction as committed
  // from its start, and starting one per query would cost a disk write each.
  // Other statements run in a write transaction of their own that commits.
  std::int64_t run(const Query& q, DataSet* rows) {
    if (q.sql.find('\0') != std::string::npos) throw DbError("Texto SQL inválido: contém um caractere nulo.");
    lastCodes_.clear();
    std::optional<Prepared> uncached;
    std::vector<const Value*> values;
    Prepared& s = statementFor(q, values, uncached);
    // A kept statement holds its tables against DDL, this connection's too.
    if (s.type == isc_info_sql_stmt_ddl) statements_.clear();
    if (tr_) return runIn(tr_, s, values, q, rows);

    if (s.type == isc_info_sql_stmt_select && !writesBlobs(s, values)) {
      try {
        return runIn(readTransaction(), s, values, q, rows);
      } catch (const DbError&) {
        // A selectable procedure may write: run it again where it can.
        if (lastCodes_.empty() || lastCodes_.front() != isc_read_only_trans) throw;
      }
    }
    // The tables the queries used stay in use while their transaction lasts.
    if (s.type == isc_info_sql_stmt_ddl) idle();

    Status status;
    isc_tr_handle writeTr = begin(TransactionParameterBlock());
    try {
      std::int64_t affected = runIn(writeTr, s, values, q, rows);
      isc_commit_transaction(status, &writeTr);
      fail(status);
      return affected;
    } catch (...) {
      if (writeTr) {
        Status ignored;
        isc_rollback_transaction(ignored, &writeTr);
      }
      throw;
    }
  }

  // The prepared statement for `q`, with its values in placeholder order.
  // Statements with bound values are kept for the next run of the same text;
  // others (and DDL) are prepared into `uncached`.
  Prepared& statementFor(const Query& q, std::vector<const Value*>& values, std::optional<Prepared>& uncached) {
    isc_tr_handle& prepareIn = tr_ ? tr_ : readTransaction();
    if (q.params.empty()) return uncached.emplace(prepare(q.sql, {}, {}, prepareIn));
    Prepared* s = statements_.find(q.sql);
    if (!s) s = &keep(q.sql, prepareWithValues(q, prepareIn), uncached);
    values = OrderParameters(s->names, q);
    std::string widened = widenedSql(*s, values);
    if (widened.empty()) return *s;
    // Keyed apart from every caller's text, which cannot hold a null character.
    std::string key = '\0' + widened;
    if (Prepared* w = statements_.find(key)) return *w;
    return keep(std::move(key), prepare(widened, s->names, {}, prepareIn), uncached);
  }

  // Prepares the text of `q` for its values. A placeholder that the statement
  // gives no type ("SELECT ? FROM RDB$DATABASE") makes Firebird refuse it;
  // then those holding text or null are written as casts to the widest
  // VARCHAR in the connection's character set, as a text value needs.
  Prepared prepareWithValues(const Query& q, isc_tr_handle& tr) {
    ConvertedSql converted = ConvertParameters(q.sql, PlaceholderStyle::Question);
    try {
      return prepare(converted.sql, converted.names, converted.positions, tr);
    } catch (const DbError&) {
      if (std::find(lastCodes_.begin(), lastCodes_.end(), isc_dsql_datatype_err) == lastCodes_.end()) throw;
    }
    std::vector<const Value*> values = OrderParameters(converted.names, q);
    std::vector<std::string> casts;
    for (const Value* v : values)
      casts.emplace_back(IsNull(*v) || std::holds_alternative<std::string>(*v) ? kUntypedTextCast : "");
    std::string sql = RewritePlaceholders(converted.sql, converted.positions, casts);
    return prepare(std::move(sql), std::move(converted.names), std::move(converted.positions), tr);
  }

  Prepared& keep(std::string key, Prepared p, std::optional<Prepared>& uncached) {
    if (p.type == isc_info_sql_stmt_ddl) return uncached.emplace(std::move(p));
    Prepared& kept = statements_.add(std::move(key), std::move(p));
    statements_.trim([](const Prepared&) {});
    return kept;
  }

  Prepared prepare(std::string sql, std::vector<std::string> names, std::vector<std::size_t> positions,
                   isc_tr_handle& tr) {
    Status status;
    Prepared p{StatementHandle(&db_), SqlDa(16), SqlDa(static_cast<int>(names.size())), 0, {}, std::move(names),
               std::move(sql), std::move(positions)};
    isc_dsql_prepare(status, &tr, p.handle.get(), 0, p.sql.c_str(), SQL_DIALECT_V6, p.out.get());
    fail(status);
    if (p.out.growToDescribed()) {
      isc_dsql_describe(status, p.handle.get(), SQL_DIALECT_V6, p.out.get());
      fail(status);
    }
    p.type = StatementType(p.handle.get());
    for (int i = 0; i < p.out.count(); ++i) p.fields.push_back(DescribeColumn(p.out.var(i)));
    p.out.allocateOutput();
    if (!p.names.empty()) {
      isc_dsql_describe_bind(status, p.handle.get(), SQL_DIALECT_V6, p.in.get());
      fail(status);
      if (p.in.count() != static_cast<int>(p.names.size()))
        throw DbError("O comando tem " + std::to_string(p.in.count()) + " parâmetros, mas " +
                      std::to_string(p.names.size()) + " foram encontrados no texto SQL.");
    }
    return p;
  }

  // The statement's text with each placeholder whose text value is longer
  // than its described CHAR/VARCHAR written as a cast that holds the value;
  // empty when every value fits.
  static std::string widenedSql(const Prepared& s, const std::vector<const Value*>& values) {
    std::vector<std::string> casts;
    bool any = false;
    for (std::size_t i = 0; i < s.positions.size(); ++i) {
      casts.push_back(WidenedPlaceholder(s.in.var(static_cast<int>(i)), *values[i]));
      any = any || !casts.back().empty();
    }
    if (!any) return {};
    std::vector<std::size_t> positions = s.positions;
    return RewritePlaceholders(s.sql, positions, casts);
  }

  isc_tr_handle& readTransaction() {
    if (!readTr_) readTr_ = begin(ReadOnlyTransactionParameterBlock());
    return readTr_;
  }

  // True when a parameter goes into a blob, which a read-only transaction cannot create.
  static bool writesBlobs(const Prepared& s, const std::vector<const Value*>& values) {
    for (std::size_t i = 0; i < values.size(); ++i)
      if ((s.in.var(static_cast<int>(i)).sqltype & ~1) == SQL_BLOB && !IsNull(*values[i])) return true;
    return false;
  }

  std::int64_t runIn(isc_tr_handle& tr, Prepared& s, const std::vector<const Value*>& values, const Query& q,
                     DataSet* rows) {
    Status status;
    Handles handles{&db_, &tr};
    SqlDa in = s.in.shape();
    XSQLDA* inDa = nullptr;
    if (!values.empty()) {
      for (std::size_t i = 0; i < values.size(); ++i)
        BindParameter(in.var(static_cast<int>(i)), *values[i], in, handles, s.names[i]);
      inDa = in.get();
    }
    if (rows) *rows = DataSet(s.fields);

    if (s.type == isc_info_sql_stmt_select || s.type == isc_info_sql_stmt_select_for_upd) {
      isc_dsql_execute(status, &tr, s.handle.get(), SQL_DIALECT_V6, inDa);
      fail(status);
      // The statement is run again later: its cursor is closed however the fetch ends.
      struct CursorCloser {
        isc_stmt_handle* handle;
        ~CursorCloser() {
          Status ignored;
          isc_dsql_free_statement(ignored, handle, DSQL_close);
        }
      } closer{s.handle.get()};
      if (rows) fetch(s.handle.get(), s.out, handles, q, *rows);
      return 0;
    }
    if (s.out.count() > 0) {  // EXECUTE PROCEDURE, INSERT ... RETURNING: one row
      isc_dsql_execute2(status, &tr, s.handle.get(), SQL_DIALECT_V6, inDa, s.out.get());
      fail(status);
      if (rows && q.skip <= 0 && q.maxRows != 0) appendRow(s.out, handles, *rows);
    } else {
      isc_dsql_execute(status, &tr, s.handle.get(), SQL_DIALECT_V6, inDa);
      fail(status);
    }
    return AffectedRows(s.handle.get());
  }

  void fetch(isc_stmt_handle* stmt, SqlDa& out, Handles handles, const Query& q, DataSet& rows) {
    Status status;
    std::int64_t toSkip = q.skip > 0 ? q.skip : 0;
    std::int64_t kept = 0;
    while (q.maxRows < 0 || kept < q.maxRows) {
      ISC_STATUS rc = isc_dsql_fetch(status, stmt, SQL_DIALECT_V6, out.get());
      if (rc == 100) break;
      fail(status);
      if (toSkip > 0) {
        --toSkip;
        continue;
      }
      appendRow(out, handles, rows);
      ++kept;
    }
  }

  static void appendRow(SqlDa& out, Handles handles, DataSet& rows) {
    DataSet::Row row;
    row.reserve(static_cast<std::size_t>(out.count()));
    for (int i = 0; i < out.count(); ++i) row.push_back(ReadColumn(out.var(i), handles));
    rows.appendRow(std::move(row));
  }

  Dialect dialect_;
  isc_db_handle db_ = 0;
  isc_tr_handle tr_ = 0;      // the explicit transaction
  isc_tr_handle readTr_ = 0;  // read-only, for queries in automatic-commit mode
  std::vector<ISC_STATUS> lastCodes_;  // of the last failure
  StatementCache<Prepared> statements_{kCachedStatements};
  bool lost_ = false;
};

}  // namespace

std::unique_ptr<Connection> Connect(const ConnectionParams& params) {
  return std::make_unique<FirebirdConnection>(params);
}

void CreateDatabase(const ConnectionParams& params) {
  std::string sql = "CREATE DATABASE " + utils::QuotedStr(AttachString(params)) + " USER " +
                    utils::QuotedStr(params.user.empty() ? "SYSDBA" : params.user);
  if (!params.password.empty()) sql += " PASSWORD " + utils::QuotedStr(params.password);
  sql += " PAGE_SIZE 8192 DEFAULT CHARACTER SET UTF8";
  Status status;
  isc_db_handle db = 0;
  isc_tr_handle tr = 0;
  isc_dsql_execute_immediate(status, &db, &tr, 0, sql.c_str(), SQL_DIALECT_V6, nullptr);
  Check(status);
  isc_detach_database(status, &db);
  Check(status);
}

void DropDatabase(const ConnectionParams& params) {
  std::string path = AttachString(params);
  std::string dpb = DatabaseParameterBlock(params);
  Status status;
  isc_db_handle db = 0;
  isc_attach_database(status, 0, path.c_str(), &db, static_cast<short>(dpb.size()), dpb.data());
  Check(status);
  isc_drop_database(status, &db);
  if (Failed(status)) {
    DbError error = ErrorFromStatus(status);
    Status ignored;
    isc_detach_database(ignored, &db);
    throw error;
  }
}

}  // namespace navro::db::firebird
