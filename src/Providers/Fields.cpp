#include "Providers/Fields.h"

#include <stdexcept>

#include "Providers/ValueText.h"
#include "Utils/Text.h"

namespace navro::providers {

namespace {
// The current row's value of the field, or null when there is none.
const db::Value* Find(const db::DataSet& rows, std::string_view field) {
  const int i = rows.fieldIndex(field);
  if (i < 0 || rows.eof()) return nullptr;
  return &rows.value(static_cast<std::size_t>(i));
}
}  // namespace

const db::Value& FieldValue(const db::DataSet& rows, std::string_view field) {
  static const db::Value kNull;
  const db::Value* v = Find(rows, field);
  return v ? *v : kNull;
}

std::string FieldText(const db::DataSet& rows, std::string_view field) {
  const db::Value* v = Find(rows, field);
  return v ? ValueAsString(*v) : "";
}

double AsNumber(const db::Value& v) {
  if (const auto* d = std::get_if<double>(&v)) return *d;
  if (const auto* i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
  if (const auto* b = std::get_if<bool>(&v)) return *b ? 1 : 0;
  if (const auto* s = std::get_if<std::string>(&v)) {
    std::string text = utils::Trim(*s);
    if (auto comma = text.find(','); comma != std::string::npos) text[comma] = '.';
    double value = 0;
    return utils::TryStrToFloat(text, value, '.') ? value : 0;
  }
  return 0;
}

double FieldNumber(const db::DataSet& rows, std::string_view field) {
  const db::Value* v = Find(rows, field);
  return v ? AsNumber(*v) : 0;
}

bool FieldIsNull(const db::DataSet& rows, std::string_view field) {
  const db::Value* v = Find(rows, field);
  return !v || db::IsNull(*v);
}

void SetFieldValue(db::DataSet& rows, std::string_view field, db::Value value) {
  const int i = rows.fieldIndex(field);
  if (i < 0) throw std::runtime_error("Campo " + std::string(field) + " não encontrado.");
  rows.value(static_cast<std::size_t>(i)) = std::move(value);
}

}  // namespace navro::providers
