// A JSON request body loaded into an in-memory table with one field of each
// family of kinds, as new rows and as edits of existing rows.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

#include <boost/json/parse.hpp>

#include "Converter/Converter.h"

namespace {

using navro::db::DataSet;
using navro::db::Field;
using navro::db::FieldKind;

Field Column(std::string name, FieldKind kind, int size = 0, std::string origin = "", bool readOnly = false) {
  Field f;
  f.name = std::move(name);
  f.kind = kind;
  f.size = size;
  f.origin = std::move(origin);
  f.readOnly = readOnly;
  return f;
}

DataSet Target() {
  DataSet table({
      Column("CODIGO", FieldKind::Integer),
      Column("DESCRICAO", FieldKind::Text, 40),
      Column("OBS", FieldKind::Memo),
      Column("QTDE", FieldKind::LargeInt),
      Column("ATIVO", FieldKind::Boolean),
      Column("FLAG", FieldKind::Boolean, 0, "Integer"),
      Column("PRECO", FieldKind::BCD),
      Column("PESO", FieldKind::Float),
      Column("EMISSAO", FieldKind::Date),
      Column("ALTERACAO", FieldKind::Timestamp),
      Column("HORA", FieldKind::Time),
      Column("FOTO", FieldKind::Blob),
      Column("USUARIO", FieldKind::Text, 20, "", true),
      Column("ITENS", FieldKind::DataSet, 0, "JSONArray"),
      Column("CABECALHO", FieldKind::DataSet, 0, "JSONObject"),
  });
  for (std::string_view name : {"ITENS", "CABECALHO"}) {
    DataSet& nested = table.nested(static_cast<std::size_t>(table.fieldIndex(name)));
    nested.addField(Column("ITEM", FieldKind::Integer));
    nested.addField(Column("VALOR", FieldKind::Currency));
  }
  return table;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  boost::system::error_code ec;
  const boost::json::value body = boost::json::parse(std::string_view(reinterpret_cast<const char*>(data), size), ec);
  if (ec) return 0;
  try {
    const auto converter = navro::converter::TConverter::ForJSON(body);
    DataSet table = Target();
    converter.FillDataSet(table);
    converter.FillCurrentRecord(table);
  } catch (const navro::converter::EDataSetConverterException&) {
    // Answered to the client as the route's error.
  }
  return 0;
}
