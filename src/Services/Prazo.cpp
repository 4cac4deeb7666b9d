/*
 * Returns the company's TABPRZ payment-term rows, paged, filtered by PRAZO when one is given.
 */
#include "Services/Prazo.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServicePrazo::Get(const std::string& prazo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT *\nFROM " + DBLocal("TABPRZ", empresa) + "\nWHERE 1=1" + p.Equals("PRAZO", prazo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
