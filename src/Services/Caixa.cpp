#include "Services/Caixa.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceCaixa::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT *\nFROM " + DBLocal("CAIXA", empresa) + "\nWHERE 1=1" + p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
