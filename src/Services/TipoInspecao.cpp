/*
 * Builds the inspection-type answer from three queries: the types, their sampling rows and the
 * checklist rows. GroupRows indexes the sampling and checklist rows by key, and each type then
 * takes its own groups with Take. Because Take moves a group out, each group is attached to a
 * single type.
 */
#include "Services/TipoInspecao.h"

#include <map>
#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"

namespace navro::services {
namespace {

using RowsByKey = std::map<std::string, boost::json::array>;

// Groups the rows by the text of `keyField`, dropping that key from each row.
RowsByKey GroupRows(db::DataSet rows, const std::string& keyField, std::string_view dropKey) {
  // The key is read with the upper-case field name, while dropKey is the lower-case JSON key,
  // because rows are converted with ncLowerCase.
  RowsByKey groups;
  for (rows.first(); !rows.eof(); rows.next()) {
    // Rebuilt rather than erased from: object::erase moves the last key into the gap.
    boost::json::object full = *converter::TConverter::ForDataSet(rows).RowToJSON(converter::ncLowerCase);
    boost::json::object row;
    for (auto& [key, value] : full)
      if (key != dropKey) row.emplace(key, std::move(value));
    // Rows are appended in query order, so a type's samples keep the QTDE_MIN order of the SQL.
    groups[FieldText(rows, keyField)].push_back(std::move(row));
  }
  return groups;
}

boost::json::array Take(RowsByKey& groups, const std::string& key) {
  auto it = groups.find(key);
  // A key with no rows gives an empty array; a found group is moved out, leaving an empty array in
  // the map.
  return it == groups.end() ? boost::json::array() : std::move(it->second);
}

}  // namespace

boost::json::array TServiceTipoInspecao::GetTipoInspecao(const std::string& empresa) {
  db::DataSet types = Open(PrepareSQL("SELECT CODIGO, DESCRICAO FROM " + DBLocal("DEF_TIPO", empresa) +
                                      " ORDER BY CODIGO"));
  // Only missing types throw; sampling plans and checklists may be missing.
  if (types.rowCount() == 0) throw std::runtime_error("Nenhum registro encontrado.");

  RowsByKey samples = GroupRows(Open(PrepareSQL("SELECT TIPO_INSP, QTDE_MIN, QTDE_MAX, QTDE_AMOSTRA, QTDE_DEF FROM " +
                                                DBLocal("INSP_AMOSTRA", empresa) + " ORDER BY TIPO_INSP, QTDE_MIN")),
                                "TIPO_INSP", "tipo_insp");
  SqlParams p;
  RowsByKey checklists = GroupRows(Open(PrepareSQL("SELECT CODIGO, CAMPO, DESCRICAO, ORDEM FROM " +
                                                   DBLocal("OFPADRAO", empresa) + " WHERE CODIGO LIKE " + p("I%") +
                                                   " ORDER BY CODIGO, ORDEM, CAMPO"),
                                        p),
                                   "CODIGO", "codigo");

  boost::json::array answer;
  for (types.first(); !types.eof(); types.next()) {
    boost::json::object type = *converter::TConverter::ForDataSet(types).RowToJSON(converter::ncLowerCase);
    const std::string code = FieldText(types, "CODIGO");
    type["qtde_amostra"] = Take(samples, code);
    // For example, type code "3" takes the checklist group "I3".
    type["checklist"] = Take(checklists, "I" + code);
    answer.push_back(std::move(type));
  }
  return answer;
}

}  // namespace navro::services
