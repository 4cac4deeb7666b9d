/*
 * Lists production sectors from the company's CADFLUXO table, adding a code condition after "WHERE
 * 1=1" when one is given, paged, and throws when nothing is found.
 */
#include "Services/Setor.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceSetor::Get(const std::string& codigo, const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT CODIGO, DESCRICAO, TIPO\nFROM " + DBLocal("CADFLUXO", empresa) + "\nWHERE 1=1" +
                          p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
