#include "Services/Defeito.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceDefeito::Get(const std::string& codigo, const std::string& grupo,
                                        const std::string& empresa) {
  SqlParams p;
  const std::string sql = "SELECT CODIGO, SETOR, DESCRICAO, QUALIDADE\nFROM " + DBLocal("DEFEITO", empresa) +
                          "\nWHERE 1=1" + p.Equals("CODIGO", codigo) + p.Equals("GRUPO", grupo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
