#include "Services/Maquina.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMaquina::Get(const std::string& maquina, const std::string& empresa) {
  const std::string sql = "SELECT MAQUINA, NOME, DESCRICAO, SETOR\nFROM " + DBLocal("MAQUINA", empresa) +
                          "\nWHERE 1=1" + AndEquals("MAQUINA", maquina);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
