/*
 * Implements DataSet's column, row and cursor edits. Every row stays as wide as the field list,
 * and the cursor stays on a valid row after appends and deletes.
 */
#include "Platform/Db/DataSet.h"

#include <stdexcept>
#include <string>

#include "Utils/Text.h"

namespace navro::db {

void DataSet::addField(Field f) {
  fields_.push_back(std::move(f));
  // Existing rows gain a null cell, so each row keeps one value per field.
  for (auto& row : rows_) row.emplace_back();
}

int DataSet::fieldIndex(std::string_view name) const {
  for (std::size_t i = 0; i < fields_.size(); ++i)
    if (utils::EqualsNoCase(fields_[i].name, name)) return static_cast<int>(i);
  return -1;
}

const Value& DataSet::operator[](std::string_view name) const {
  int i = fieldIndex(name);
  if (i < 0) throw std::out_of_range("Field '" + std::string(name) + "' not found");
  return value(static_cast<std::size_t>(i));
}

void DataSet::append() {
  rows_.emplace_back(fields_.size());
  cursor_ = rows_.size() - 1;
}

void DataSet::appendRow(Row row) {
  // A short row is padded with nulls and a long one is cut to the field count.
  row.resize(fields_.size());
  rows_.push_back(std::move(row));
  cursor_ = rows_.size() - 1;
}

void DataSet::deleteCurrent() {
  if (cursor_ < rows_.size()) rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(cursor_));
  // After the last row is deleted, the cursor steps back to the new last row. When the table
  // becomes empty it stays where it is, so eof() is true.
  if (cursor_ >= rows_.size() && !rows_.empty()) cursor_ = rows_.size() - 1;
}

DataSet& DataSet::nested(std::size_t col) {
  if (nested_.size() <= col) nested_.resize(col + 1);
  if (!nested_[col]) nested_[col] = std::make_unique<DataSet>();
  return *nested_[col];
}

const DataSet* DataSet::nestedIfAny(std::size_t col) const {
  return col < nested_.size() ? nested_[col].get() : nullptr;
}

}  // namespace navro::db
