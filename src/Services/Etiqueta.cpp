/*
 * Reads the company's ETQ_PROD rows filtered by CODIGO as one paged query and returns them through
 * RowsOrNotFound.
 */
#include "Services/Etiqueta.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceEtiqueta::Get(const std::string& codigo, const std::string& empresa) {
  const std::string sql =
      "SELECT *\nFROM " + DBLocal("ETQ_PROD", empresa) + "\nWHERE 1=1" + AndEquals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
