#pragma once
// An in-memory table with a cursor: the result of every query (fully read)
// and the target that JSON request bodies are loaded into.
#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

#include "Platform/Db/Field.h"
#include "Platform/Db/Value.h"

namespace navro::db {

class DataSet {
 public:
  using Row = std::vector<Value>;

  DataSet() = default;
  explicit DataSet(std::vector<Field> fields) : fields_(std::move(fields)) {}

  const std::vector<Field>& fields() const { return fields_; }
  std::vector<Field>& fields() { return fields_; }
  void addField(Field f);
  // Index of the field with this name, compared without regard to case; -1 when absent.
  int fieldIndex(std::string_view name) const;

  std::size_t rowCount() const { return rows_.size(); }
  bool empty() const { return rows_.empty(); }
  const std::vector<Row>& rows() const { return rows_; }

  // Cursor. recNo() is 0-based; eof() is true past the last row (or when empty).
  std::size_t recNo() const { return cursor_; }
  void first() { cursor_ = 0; }
  void next() { if (cursor_ < rows_.size()) ++cursor_; }
  bool eof() const { return cursor_ >= rows_.size(); }
  void moveTo(std::size_t row) { cursor_ = row; }

  // Values of the current row. Requires !eof().
  const Value& value(std::size_t col) const { return rows_.at(cursor_).at(col); }
  Value& value(std::size_t col) { return rows_.at(cursor_).at(col); }
  // Value of the named field in the current row; throws std::out_of_range when absent.
  const Value& operator[](std::string_view name) const;

  // Appends a row of nulls and moves the cursor onto it.
  void append();
  void appendRow(Row row);
  void clearRows() { rows_.clear(); cursor_ = 0; }
  void deleteCurrent();

  // Nested tables of DataSet-kind fields, keyed by field index (created on demand).
  DataSet& nested(std::size_t col);
  const DataSet* nestedIfAny(std::size_t col) const;

 private:
  std::vector<Field> fields_;
  std::vector<Row> rows_;
  std::size_t cursor_ = 0;
  std::vector<std::unique_ptr<DataSet>> nested_;
};

}  // namespace navro::db
