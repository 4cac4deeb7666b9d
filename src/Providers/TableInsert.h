#pragma once
// INSERT statements generated from a table's own columns.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "Platform/Db/Connection.h"
#include "Platform/Db/DataSet.h"

namespace navro::providers {

// "INSERT INTO t (\ncol\n,\ncol...\n) VALUES (\n:col\n,\n:col...\n)" for `columns`, in their order.
std::string InsertStatement(std::string_view table, const std::vector<db::Field>& columns);

// Reads each table's columns once ("SELECT * FROM t WHERE 1=2") and inserts
// rows of in-memory tables into it, field by column name (absent fields
// insert null). One per service object: a table altered meanwhile is seen by
// the next request.
class TTableInserts {
 public:
  // The table's columns, read on first use.
  const std::vector<db::Field>& Columns(db::Connection& conn, const std::string& table);
  // The INSERT statement for every column of `table`.
  const std::string& Statement(db::Connection& conn, const std::string& table);
  // Inserts the current row of `row` into `table`.
  void InsertRow(db::Connection& conn, const std::string& table, const db::DataSet& row);

 private:
  struct Shape {
    std::vector<db::Field> columns;
    std::string insert;
  };
  const Shape& ShapeOf(db::Connection& conn, const std::string& table);
  std::map<std::string, Shape, std::less<>> shapes_;
};

}  // namespace navro::providers
