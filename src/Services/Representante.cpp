#include "Services/Representante.h"

#include <optional>
#include <stdexcept>

#include "Services/ServiceHelpers.h"
#include "Utils/DateText.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceRepresentante::Get(const std::string& sCodRep, const std::string& sCNPJ,
                                              const std::string& sEmpresa, const std::string& sNome) {
  SqlParams p;
  const std::string sql =
      "SELECT CODREP, NOME, CPF, ATIVO, EMAIL, CELULAR, COMISSAO, COMISSAO2, COMISSAO3, COMISSAO4\n"
      "FROM " + DBLocal("REPRESEN", sEmpresa) + "\nWHERE ATIVO = 'S'" + p.Equals("CODREP", sCodRep) +
      p.Equals("CNPJ", sCNPJ) + p.Like("NOME", sNome) + "\nORDER BY CODREP";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceRepresentante::GetLancamento(const std::string& sCodRep, const std::string& sDtLan,
                                                        const std::string& sPago, const std::string& sEmpresa) {
  std::optional<db::Date> dtLan;
  if (!Blank(sDtLan)) {
    dtLan = utils::ParseDate(sDtLan);
    if (!dtLan) throw std::runtime_error("dt_lan inválida.");
  }
  SqlParams p;
  std::string sql =
      "SELECT FACCAO4.CODIGO, FACCAO4.DT_LAN, FACCAO4.DT_PAGO, FACCAO4.CODCLI, REPRESEN.NOME, FACCAO4.VALOR,\n"
      "FACCAO4.OP, FACCAO4.DESCRICAO, FACCAO4.PAGO\n"
      "FROM " + DBLocal("FACCAO4", sEmpresa) + " FACCAO4\n"
      "LEFT JOIN " + DBLocal("REPRESEN", sEmpresa) + " REPRESEN ON (REPRESEN.CODREP = FACCAO4.CODCLI)\n"
      "WHERE FACCAO4.TIPO IN ('R', 'E')" + p.Equals("FACCAO4.CODCLI", sCodRep);
  const std::string pago = utils::Trim(sPago);
  if (pago == "S") sql += "\nAND FACCAO4.PAGO = 'S'";
  if (pago == "N") sql += "\nAND COALESCE(FACCAO4.PAGO, 'N') <> 'S'";
  if (dtLan) sql += "\nAND FACCAO4.DT_LAN >= " + p(*dtLan);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql + "\nORDER BY FACCAO4.DT_LAN, FACCAO4.CODIGO"), p));
}

}  // namespace navro::services
