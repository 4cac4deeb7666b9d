#include "Services/Deposito.h"

#include <stdexcept>

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceDeposito::Get(const std::string& codigo, const std::string& prioridade,
                                         const std::string& empresa) {
  SqlParams p;
  // PRIORIDADE is a number: refuse other texts here rather than with each
  // database's own conversion error.
  const std::string priority = utils::Trim(prioridade);
  int ignored = 0;
  if (!priority.empty() && !utils::TryStrToInt(priority, ignored)) throw std::runtime_error("prioridade inválida.");

  const std::string sql = "SELECT *\nFROM " + DBLocal("DEPOSITO", empresa) + "\nWHERE 1=1" +
                          p.Equals("CODIGO", codigo) + p.Equals("PRIORIDADE", priority);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
