#include "Services/Empresa.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceEmpresa::Get(const std::string& empPat) {
  std::string sql =
      "SELECT EMP_PAT, EMP_NOME, EMP_CNPJ, EMP_CEP, EMP_CIDADE, EMP_ESTADO, EMP_BAIRRO, EMP_ENDERECO, EMP_NUMERO\n"
      "FROM EMPRESA";
  SqlParams p;
  if (!Blank(empPat)) sql += "\nWHERE EMP_PAT = " + p(empPat);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
