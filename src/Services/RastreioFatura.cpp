#include "Services/RastreioFatura.h"

#include <stdexcept>

#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"

namespace navro::services {

boost::json::array TServiceRastreioFatura::Get(const std::string& data, const std::string& nota,
                                               const std::string& empresa) {
  const auto desde = utils::ParseDate(data);
  if (!desde) throw std::runtime_error("data inválida.");
  SqlParams p;
  std::string sql =
      "SELECT CODTRAN, DOCUMENTO, NOTA, DATA, HORA, LISTA, SERVICO, OBSERVACAO\n"
      "FROM " + DBLocal("TRANS_RASTREIO", empresa) + "\n"
      "WHERE DATA >= " + p(*desde);
  if (!Blank(nota)) sql += "\nAND NOTA = " + p(nota);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
