#include "Services/Medida.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMedida::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql =
      "SELECT CODIGO, DESCRICAO\nFROM " + DBLocal("MEDIDAS", empresa) + "\nWHERE 1=1" + p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
