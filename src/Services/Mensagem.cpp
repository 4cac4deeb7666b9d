#include "Services/Mensagem.h"

#include "Services/ServiceHelpers.h"

namespace navro::services {

boost::json::array TServiceMensagem::Get(const std::string& empresa, const std::string& codmen,
                                         const std::string& descricao) {
  SqlParams p;
  const std::string sql = "SELECT MENSAGEM.CODMEN, MENSAGEM.DESCRICAO, MENSAGEM.PADRAO\n"
                          "FROM " + DBLocal("MENSAGEM", empresa) + " MENSAGEM\n"
                          "WHERE 1=1" + p.Equals("MENSAGEM.CODMEN", codmen) +
                          p.Like("MENSAGEM.DESCRICAO", descricao);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
