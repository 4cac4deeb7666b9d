#include "Services/Combinacao.h"

#include <stdexcept>
#include <variant>

#include "Providers/ValueText.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

bool IsIntegerKind(db::FieldKind kind) {
  using db::FieldKind;
  return kind == FieldKind::SmallInt || kind == FieldKind::Integer || kind == FieldKind::ShortInt ||
         kind == FieldKind::LongWord || kind == FieldKind::AutoInc || kind == FieldKind::LargeInt;
}

// The current row as the combination look-up answers it.
boost::json::object CombinationRow(const db::DataSet& rows) {
  boost::json::object row;
  for (std::size_t col = 0; col < rows.fields().size(); ++col) {
    const db::Field& field = rows.fields()[col];
    const std::string key = utils::LowerCase(field.name);
    const db::Value& value = rows.value(col);
    if (IsIntegerKind(field.kind)) {
      const auto* number = std::get_if<std::int64_t>(&value);
      row[key] = number ? *number : 0;
      continue;
    }
    const std::string text = utils::Trim(providers::ValueAsString(value));
    if (text.empty() && key.find("cor") != std::string::npos) continue;
    row[key] = text;
  }
  return row;
}

[[noreturn]] void Invalid(const std::string& what) {
  throw std::runtime_error("Erro ao inserir combinação: " + what + " inválido.");
}

}  // namespace

boost::json::array TServiceCombinacao::Get(const std::string& codigo, const std::string& empresa) {
  std::string columns = "CODIGO, ORDEM, PARTE, MALHA, DESCRICAO, TIPO, COR";
  for (int i = 1; i <= 21; ++i) columns += (i < 10 ? ", COR0" : ", COR") + std::to_string(i);
  SqlParams p;
  const std::string sql = "SELECT " + columns + "\nFROM " + DBLocal("COMBINACAO", empresa) +
                          "\nWHERE CODIGO = " + p(codigo) + "\nORDER BY ORDEM";
  db::DataSet rows = Open(sql, p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  boost::json::array result;
  for (rows.first(); !rows.eof(); rows.next()) result.emplace_back(CombinationRow(rows));
  return result;
}

boost::json::array TServiceCombinacao::Post(const std::string& body, const std::string& empresa) {
  const std::string table = DBLocal("COMBINACAO", empresa);
  db::DataSet row = LoadBody(*this, table, ParseBodyArray(body));

  static const char* const kKeys[] = {"CODIGO", "ORDEM", "PARTE", "TIPO"};
  for (const char* key : kKeys)
    if (Blank(FieldText(row, key))) Invalid(utils::LowerCase(key));

  const std::string codigo = FieldText(row, "CODIGO");
  // The key's values are bound once; the look-up and the update share them.
  SqlParams key;
  const std::string keyCondition = "\nWHERE CODIGO = " + key(codigo) +
                                   "\nAND ORDEM = " + key(FieldText(row, "ORDEM")) +
                                   "\nAND PARTE = " + key(FieldText(row, "PARTE")) +
                                   "\nAND TIPO = " + key(FieldText(row, "TIPO"));
  const bool exists = !Open(PrepareSQL("SELECT CODIGO FROM " + table + keyCondition), key).empty();
  if (!exists) {
    if (Blank(FieldText(row, "MALHA"))) Invalid("malha");
    if (Blank(FieldText(row, "DESCRICAO"))) Invalid("descricao");
    if (Blank(FieldText(row, "COR01"))) Invalid("cor01");
  }
  SqlParams p;
  const std::string product = "SELECT CODIGO FROM " + DBLocal("PRODUTO", empresa) + " WHERE CODIGO = " + p(codigo);
  if (Open(PrepareSQL(product), p).empty()) throw std::runtime_error("codigo inválido.");

  if (!exists) {
    InsertRow(table, row);
    return boost::json::array{boost::json::object{{"resultado", "Combinação cadastrada com sucesso."}}};
  }

  // Only the columns the body carries change; the key columns stay.
  // The key's parameters come first (:P1 to :P4): the changed values follow them.
  SqlParams& values = key;
  std::string update = "UPDATE " + table + " SET\nCODIGO = CODIGO";
  for (std::size_t col = 0; col < row.fields().size(); ++col) {
    const std::string& name = row.fields()[col].name;
    bool isKey = false;
    for (const char* key : kKeys) isKey = isKey || utils::EqualsNoCase(name, key);
    if (isKey || db::IsNull(row.value(col))) continue;
    update += "\n, " + name + " = " + values(row.value(col));
  }
  Execute(PrepareSQL(update + keyCondition), values);
  return boost::json::array{boost::json::object{{"resultado", "Combinação alterada com sucesso."}}};
}

}  // namespace navro::services
