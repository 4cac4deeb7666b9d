/*
 * Lists carriers from the company's TABTRAN table, with NOME returned as DESCRICAO and a null
 * ATIVO shown as "S". It filters by exact code and by a name pattern when each is given, is paged,
 * and throws when empty.
 */
#include "Services/Transportadora.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceTransportadora::Get(const std::string& codigo, const std::string& descricao,
                                               const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT CODIGO, NOME DESCRICAO, COALESCE(ATIVO," + utils::QuotedStr("S") +
                          ") AS ATIVO\nFROM " + DBLocal("TABTRAN", empresa) + "\nWHERE 1=1" +
                          p.Equals("CODIGO", codigo) + p.Like("NOME", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
