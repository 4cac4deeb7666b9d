#include "Services/Regiao.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceRegiao::Get(const std::string& regiao, const std::string& liberado,
                                       const std::string& descricao, const std::string& empresa) {
  const std::string sql = "SELECT *\nFROM " + DBLocal("REGIAO", empresa) + "\nWHERE 1=1" + AndEquals("REGIAO", regiao) +
                          AndEquals("LIBERADO", liberado) + AndLike("DESCRICAO", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
