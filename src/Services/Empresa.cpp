#include "Services/Empresa.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceEmpresa::Get(const std::string& empPat) {
  std::string sql =
      "SELECT EMP_PAT, EMP_NOME, EMP_CNPJ, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_BAIRRO, EMP_ENDERECO, EMP_NUMERO\n"
      "FROM EMPRESA";
  if (!Blank(empPat)) sql += "\nWHERE EMP_PAT = " + utils::QuotedStr(empPat);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

}  // namespace navro::services
