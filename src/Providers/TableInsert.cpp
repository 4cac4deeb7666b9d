/*
 * Builds INSERT statements from a table's real columns and copies in-memory rows into the table
 * with them. Every public method goes through ShapeOf, which reads a table's columns once with a
 * query returning no rows and caches them with the statement.
 */
#include "Providers/TableInsert.h"

namespace navro::providers {

std::string InsertStatement(std::string_view table, const std::vector<db::Field>& columns) {
  std::string names, params;
  for (const auto& field : columns) {
    if (!names.empty()) {
      names += "\n,\n";
      params += "\n,\n";
    }
    names += field.name;
    params += ":" + field.name;
  }
  // Example: columns A and B of T give "INSERT INTO T (\nA\n,\nB\n) VALUES (\n:A\n,\n:B\n)", with
  // each parameter named after its column.
  return "INSERT INTO " + std::string(table) + " (\n" + names + "\n) VALUES (\n" + params + "\n)";
}

const TTableInserts::Shape& TTableInserts::ShapeOf(db::Connection& conn, const std::string& table) {
  // Keys are compared exactly, so "cli" and "CLI" are read and cached separately.
  if (auto it = shapes_.find(table); it != shapes_.end()) return it->second;
  db::DataSet shape = conn.open(db::Query("SELECT * FROM " + table + " WHERE 1=2"));
  Shape s{shape.fields(), InsertStatement(table, shape.fields())};
  // The returned reference stays valid after later insertions, since std::map never moves its
  // nodes.
  return shapes_.emplace(table, std::move(s)).first->second;
}

const std::vector<db::Field>& TTableInserts::Columns(db::Connection& conn, const std::string& table) {
  return ShapeOf(conn, table).columns;
}

const std::string& TTableInserts::Statement(db::Connection& conn, const std::string& table) {
  return ShapeOf(conn, table).insert;
}

void TTableInserts::InsertRow(db::Connection& conn, const std::string& table, const db::DataSet& row) {
  const Shape& shape = ShapeOf(conn, table);
  db::Query insert(shape.insert);
  for (const auto& field : shape.columns) {
    const int i = row.fieldIndex(field.name);
    // A column the row lacks, or a row already past its end, binds null.
    insert.bind(field.name, i < 0 || row.eof() ? db::Value{} : row.value(static_cast<std::size_t>(i)));
  }
  conn.execute(insert);
}

}  // namespace navro::providers
