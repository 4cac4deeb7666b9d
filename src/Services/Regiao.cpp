#include "Services/Regiao.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceRegiao::Get(const std::string& regiao, const std::string& liberado,
                                       const std::string& descricao, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT *\nFROM " + DBLocal("REGIAO", empresa) + "\nWHERE 1=1" + p.Equals("REGIAO", regiao) +
                          p.Equals("LIBERADO", liberado) + p.Like("DESCRICAO", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
