#include "Platform/Db/Firebird/FirebirdConnection.h"

#include "Platform/Db/Firebird/FirebirdApi.h"
#include "Platform/Db/Parameters.h"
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

  void idle() override {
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

  // Runs one statement; fills `rows` when given. Returns the affected row count.
  //
  // In automatic-commit mode statements are prepared, and SELECTs run, in a
  // read-only read-committed transaction that the connection keeps until it
  // goes idle or runs DDL: Firebird treats such a transaction as committed
  // from its start, and starting one per query would cost a disk write each.
  // Other statements run in a write transaction of their own that commits.
  std::int64_t run(const Query& q, DataSet* rows) {
    if (q.sql.find('\0') != std::string::npos) throw DbError("Texto SQL inválido: contém um caractere nulo.");
    BoundSql bound = BindQuery(q, PlaceholderStyle::Question);
    isc_tr_handle& prepareIn = tr_ ? tr_ : readTransaction();

    Status status;
    StatementHandle stmt(&db_);
    SqlDa out(16);
    isc_dsql_prepare(status, &prepareIn, stmt.get(), 0, bound.sql.c_str(), SQL_DIALECT_V6, out.get());
    fail(status);
    if (out.growToDescribed()) {
      isc_dsql_describe(status, stmt.get(), SQL_DIALECT_V6, out.get());
      fail(status);
    }
    Statement s{stmt.get(), out, bound, q, StatementType(stmt.get()), {}};
    for (int i = 0; i < out.count(); ++i) s.fields.push_back(DescribeColumn(out.var(i)));
    out.allocateOutput();
    if (tr_) return runIn(tr_, s, rows);

    if (s.type == isc_info_sql_stmt_select && !writesBlobs(s)) {
      try {
        return runIn(readTr_, s, rows);
      } catch (const DbError&) {
        // A selectable procedure may write: run it again where it can.
        if (lastCodes_.empty() || lastCodes_.front() != isc_read_only_trans) throw;
        Status ignored;
        isc_dsql_free_statement(ignored, stmt.get(), DSQL_close);
      }
    }
    // The tables the queries used stay in use while their transaction lasts.
    if (s.type == isc_info_sql_stmt_ddl) idle();

    isc_tr_handle writeTr = begin(TransactionParameterBlock());
    try {
      std::int64_t affected = runIn(writeTr, s, rows);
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

  isc_tr_handle& readTransaction() {
    if (!readTr_) readTr_ = begin(ReadOnlyTransactionParameterBlock());
    return readTr_;
  }

  // A prepared statement and what it runs with.
  struct Statement {
    isc_stmt_handle* handle;
    SqlDa& out;
    const BoundSql& bound;
    const Query& query;
    int type;
    std::vector<Field> fields;
  };

  // True when a parameter goes into a blob, which a read-only transaction cannot create.
  bool writesBlobs(const Statement& s) {
    if (s.bound.values.empty()) return false;
    SqlDa in(static_cast<int>(s.bound.values.size()));
    Status status;
    isc_dsql_describe_bind(status, s.handle, SQL_DIALECT_V6, in.get());
    fail(status);
    for (int i = 0; i < std::min<int>(in.count(), static_cast<int>(s.bound.values.size())); ++i)
      if ((in.var(i).sqltype & ~1) == SQL_BLOB && !IsNull(*s.bound.values[static_cast<std::size_t>(i)])) return true;
    return false;
  }

  std::int64_t runIn(isc_tr_handle& tr, const Statement& s, DataSet* rows) {
    Status status;
    Handles handles{&db_, &tr};
    SqlDa in(static_cast<int>(s.bound.values.size()));
    XSQLDA* inDa = nullptr;
    if (!s.bound.values.empty()) {
      isc_dsql_describe_bind(status, s.handle, SQL_DIALECT_V6, in.get());
      fail(status);
      if (in.count() != static_cast<int>(s.bound.values.size()))
        throw DbError("O comando tem " + std::to_string(in.count()) + " parâmetros, mas " +
                      std::to_string(s.bound.values.size()) + " foram encontrados no texto SQL.");
      for (std::size_t i = 0; i < s.bound.values.size(); ++i)
        BindParameter(in.var(static_cast<int>(i)), *s.bound.values[i], in, handles, s.bound.names[i]);
      inDa = in.get();
    }
    if (rows) *rows = DataSet(s.fields);

    if (s.type == isc_info_sql_stmt_select || s.type == isc_info_sql_stmt_select_for_upd) {
      isc_dsql_execute(status, &tr, s.handle, SQL_DIALECT_V6, inDa);
      fail(status);
      if (rows) fetch(s.handle, s.out, handles, s.query, *rows);
      isc_dsql_free_statement(status, s.handle, DSQL_close);
      return 0;
    }
    if (s.out.count() > 0) {  // EXECUTE PROCEDURE, INSERT ... RETURNING: one row
      isc_dsql_execute2(status, &tr, s.handle, SQL_DIALECT_V6, inDa, s.out.get());
      fail(status);
      if (rows && s.query.skip <= 0 && s.query.maxRows != 0) appendRow(s.out, handles, *rows);
    } else {
      isc_dsql_execute(status, &tr, s.handle, SQL_DIALECT_V6, inDa);
      fail(status);
    }
    return AffectedRows(s.handle);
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
