// Automatic commit and explicit transactions, seen from a second connection.
#include <string>

#include "DbDriverParam.h"

namespace navro::test {
namespace {

using db::DbError;
using db::Query;

class TransactionsTest : public DriverTest {
 protected:
  void SetUp() override {
    DriverTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    writer_ = connect();
    reader_ = connect();
    writer_->execute("CREATE TABLE " + table("MOV") + " (ID INTEGER NOT NULL PRIMARY KEY)");
  }
  void TearDown() override {
    reader_.reset();
    if (writer_) {
      writer_->rollback();
      writer_->execute("DROP TABLE " + table("MOV"));
    }
  }

  void insert(int id) {
    writer_->execute(Query("INSERT INTO " + table("MOV") + " (ID) VALUES (:ID)").bind("ID", std::int64_t{id}));
  }
  // What another connection sees (committed rows only).
  std::size_t committed() { return reader_->open("SELECT ID FROM " + table("MOV")).rowCount(); }

  std::unique_ptr<db::Connection> writer_, reader_;
};

TEST_P(TransactionsTest, StatementsCommitOnTheirOwnOutsideATransaction) {
  insert(1);
  EXPECT_FALSE(writer_->inTransaction());
  EXPECT_EQ(committed(), 1u);
  // Commit-retaining without a transaction has nothing to do.
  writer_->commitRetaining();
  writer_->commit();
  writer_->rollback();
  EXPECT_EQ(committed(), 1u);
}

TEST_P(TransactionsTest, RollbackUndoesAndCommitPublishes) {
  writer_->startTransaction();
  EXPECT_TRUE(writer_->inTransaction());
  insert(1);
  EXPECT_EQ(committed(), 0u);
  writer_->rollback();
  EXPECT_FALSE(writer_->inTransaction());
  EXPECT_EQ(committed(), 0u);

  writer_->startTransaction();
  insert(2);
  writer_->commit();
  EXPECT_FALSE(writer_->inTransaction());
  EXPECT_EQ(committed(), 1u);
}

TEST_P(TransactionsTest, CommitRetainingPublishesAndKeepsTheTransaction) {
  writer_->startTransaction();
  insert(1);
  writer_->commitRetaining();
  EXPECT_TRUE(writer_->inTransaction());
  EXPECT_EQ(committed(), 1u);
  insert(2);
  writer_->rollback();
  EXPECT_EQ(committed(), 1u);
}

TEST_P(TransactionsTest, ASecondStartIsRefused) {
  writer_->startTransaction();
  EXPECT_THROW(writer_->startTransaction(), DbError);
  EXPECT_TRUE(writer_->inTransaction());
}

TEST_P(TransactionsTest, WorkLostToAnErrorIsNeverReportedAsCommitted) {
  writer_->startTransaction();
  insert(1);
  EXPECT_THROW(insert(1), DbError);
  // Firebird (and PostgreSQL's ODBC driver, through savepoints) undo the
  // failed statement only, and the commit keeps the row. PostgreSQL itself
  // aborts the whole transaction: its commit must fail, not succeed silently.
  bool reportedCommitted = true;
  try {
    writer_->commit();
  } catch (const DbError&) {
    reportedCommitted = false;
  }
  EXPECT_FALSE(writer_->inTransaction());
  EXPECT_EQ(committed(), reportedCommitted ? 1u : 0u);
  if (engine() == Engine::Postgres && GetParam() == Driver::Native) {
    EXPECT_FALSE(reportedCommitted);
  }
  EXPECT_TRUE(writer_->healthy());
}

INSTANTIATE_TEST_SUITE_P(Drivers, TransactionsTest, ::testing::Values(Driver::Native, Driver::Odbc), DriverName);

}  // namespace
}  // namespace navro::test
