#include "Providers/SqlParams.h"

#include "Utils/Text.h"

namespace navro::providers {

std::string SqlParams::operator()(db::Value value) {
  values_.push_back(std::move(value));
  return ":P" + std::to_string(values_.size());
}

std::string SqlParams::Equals(std::string_view column, std::string_view value) {
  if (utils::Trim(value).empty()) return "";
  return "\nAND " + std::string(column) + " = " + (*this)(std::string(value));
}

std::string SqlParams::Like(std::string_view column, std::string_view value) {
  if (utils::Trim(value).empty()) return "";
  return "\nAND UPPER(" + std::string(column) + ") LIKE " + (*this)(utils::UpperCase("%" + std::string(value) + "%"));
}

std::string SqlParams::CodeList(std::string_view codes) {
  std::string out;
  std::size_t start = 0;
  while (start <= codes.size()) {
    std::size_t end = codes.find(';', start);
    if (end == std::string_view::npos) end = codes.size();
    const std::string code = utils::Trim(codes.substr(start, end - start));
    if (!code.empty()) {
      if (!out.empty()) out += ",";
      out += (*this)(utils::UpperCase(code));
    }
    start = end + 1;
  }
  return out;
}

db::Query SqlParams::Bind(std::string sql) const {
  db::Query q(std::move(sql));
  for (std::size_t i = 0; i < values_.size(); ++i) q.bind("P" + std::to_string(i + 1), values_[i]);
  return q;
}

db::DataSet OpenMatching(db::Connection& conn, const db::Query& query) {
  try {
    return conn.open(query);
  } catch (const db::DbError& e) {
    if (!e.invalidParameter()) throw;
    return db::DataSet();
  }
}

}  // namespace navro::providers
