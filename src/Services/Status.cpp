/*
 * Lists product statuses from SITPROD, adding a code condition after "WHERE 1=1" when a code is
 * given. The text goes to OpenPaged without PrepareSQL, and an empty result throws.
 */
#include "Services/Status.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceStatus::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT SITPROD.CODIGO, SITPROD.DESCRICAO, SITPROD.BLOQ_PROD, SITPROD.BLOQ_OF\nFROM " +
                          DBLocal("SITPROD", empresa) + " SITPROD\nWHERE 1=1" + p.Equals("SITPROD.CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(sql, p));
}

}  // namespace navro::services
