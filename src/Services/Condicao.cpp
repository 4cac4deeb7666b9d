#include "Services/Condicao.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceCondicao::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT CODCOND AS CODIGO, DESCRICAO, DESCMAX, TABELA, PRAZOINI, NRDIA, DIAVE, NRPAR\nFROM " +
                          DBLocal("CONDICAO", empresa) + "\nWHERE 1=1" + p.Equals("CODCOND", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
