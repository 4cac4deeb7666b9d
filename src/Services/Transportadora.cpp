#include "Services/Transportadora.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceTransportadora::Get(const std::string& codigo, const std::string& descricao,
                                               const std::string& empresa) {
  const std::string sql = "SELECT CODIGO, NOME DESCRICAO, COALESCE(ATIVO," + utils::QuotedStr("S") +
                          ") AS ATIVO\nFROM " + DBLocal("TABTRAN", empresa) + "\nWHERE 1=1" +
                          AndEquals("CODIGO", codigo) + AndLike("NOME", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
