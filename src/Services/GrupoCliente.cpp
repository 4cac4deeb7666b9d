#include "Services/GrupoCliente.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServicesGrupoCliente::Get(const std::string& codigo, const std::string& empresa,
                                              const std::string& descricao) {
  SqlParams p;
  const std::string sql = "SELECT CODIGO, DESCRICAO, DESCONTO, ANALISE\nFROM " + DBLocal("GRUPO_CLI", empresa) +
                          "\nWHERE 1=1" + p.Equals("CODIGO", codigo) + p.Like("DESCRICAO", descricao) +
                          "\nORDER BY CODIGO";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
