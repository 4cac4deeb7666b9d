#include "Services/NotaEntrega.h"

#include <stdexcept>

#include <boost/json/object.hpp>

#include "Converter/Converter.h"
#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

namespace {
constexpr const char* kExists = "Número da fatura já existe.";
}

boost::json::array TServiceNotaEntrega::Post(const std::string& body) {
  const boost::json::array items = ParseBodyArray(body);
  db::DataSet row(TableColumns(DBLocal("NOTA_ENTREGA", "")));
  row.addField(db::Field{.name = "EMPRESA", .kind = db::FieldKind::Text, .size = 4});
  if (!items.empty()) converter::TConverter::ForJSON(boost::json::array{items.front()}).FillDataSet(row);
  row.first();
  if (FieldIsNull(row, "FATURA")) throw std::runtime_error("Parâmetro inválido: fatura.");
  const std::string fatura = FieldText(row, "FATURA");
  const std::string empresa = FieldText(row, "EMPRESA");
  const std::string table = DBLocal("NOTA_ENTREGA", empresa);

  // The check, the row and its audit entry in one transaction; the table's
  // key refuses the second of two notes that pass the check at once.
  Connection().startTransaction();
  SqlParams p;
  const std::string check = "SELECT FATURA\nFROM " + table + "\nWHERE FATURA = " + p(fatura);
  if (!Open(PrepareSQL(check), p).empty()) throw std::runtime_error(kExists);
  try {
    InsertRow(table, row);
  } catch (const db::DbError& e) {
    if (e.duplicateKey()) throw std::runtime_error(kExists);
    throw;
  }
  GerarLogERP("NOTA ENTREGA", utils::FirstCharacters("INCLUSAO NOTA ENTREGA FATURA: " + fatura, 150),
              providers::TOperacaoLog::oplInclusao, fatura, "API", empresa);
  Connection().commitRetaining();
  return boost::json::array{
      boost::json::object{{"resultado", "Nota de entrega cadastrado com sucesso."}, {"fatura", fatura}}};
}

}  // namespace navro::services
