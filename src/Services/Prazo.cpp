#include "Services/Prazo.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServicePrazo::Get(const std::string& prazo, const std::string& empresa) {
  const std::string sql = "SELECT *\nFROM " + DBLocal("TABPRZ", empresa) + "\nWHERE 1=1" + AndEquals("PRAZO", prazo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
