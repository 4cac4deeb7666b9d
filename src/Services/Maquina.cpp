#include "Services/Maquina.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMaquina::Get(const std::string& maquina, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT MAQUINA, NOME, DESCRICAO, SETOR\nFROM " + DBLocal("MAQUINA", empresa) +
                          "\nWHERE 1=1" + p.Equals("MAQUINA", maquina);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
