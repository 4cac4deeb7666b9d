#include "Services/Material.h"

#include <fmt/core.h>

#include <stdexcept>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {

// "a,,b, " → ["a","b"]: the aggregated colour list as a JSON array.
boost::json::array ColourList(std::string_view text) {
  boost::json::array colours;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find(',', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string colour = utils::Trim(text.substr(start, end - start));
    if (!colour.empty()) colours.emplace_back(colour);
    start = end + 1;
  }
  return colours;
}

}  // namespace

boost::json::array TServiceMaterial::Get(const std::string& codigo, const std::string& data,
                                         const std::string& empresa) {
  SqlParams p;
  std::string changedSince;
  if (!Blank(data)) {
    const auto when = utils::ParseDateTime(data);
    if (!when) throw std::runtime_error("data inválida.");
    changedSince = fmt::format("{:02}/{:02}/{:04}", when->date.month, when->date.day, when->date.year);
  }

  const std::string columns =
      "MATERIAL.CODIGO, MATERIAL.DT_ALTERA, MATERIAL.UNIDADE, MATERIAL.DESCRICAO, MATERIAL.GRUPO, MATERIAL.SUB_GRUPO";
  std::string sql = "SELECT " + columns + ",\nLIST[DISTINCT MAT_ITEN.COR, ',', MAT_ITEN.COR] AS COR\nFROM " +
                    DBLocal("MATERIAL", empresa) + " MATERIAL\nINNER JOIN " + DBLocal("MAT_ITEN", empresa) +
                    " MAT_ITEN ON (MAT_ITEN.CODIGO = MATERIAL.CODIGO)\nWHERE 1=1" +
                    p.Equals("MATERIAL.CODIGO", codigo);
  if (!changedSince.empty()) sql += "\nAND MATERIAL.DT_ALTERA >= " + utils::QuotedStr(changedSince);
  sql += "\nGROUP BY " + columns;

  db::DataSet rows = OpenPaged(PrepareSQL(sql), p);
  if (rows.empty()) throw std::runtime_error("Nenhum registro encontrado.");
  const auto converter = converter::TConverter::ForDataSet(rows);
  boost::json::array result;
  for (rows.first(); !rows.eof(); rows.next()) {
    boost::json::object row = *converter.RowToJSON(converter::ncLowerCase);
    const std::string colours = FieldText(rows, "COR");
    row["cor"] = ColourList(colours);
    result.emplace_back(std::move(row));
  }
  return result;
}

}  // namespace navro::services
