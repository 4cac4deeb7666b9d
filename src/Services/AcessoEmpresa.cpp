#include "Services/AcessoEmpresa.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

using utils::QuotedStr;

// The same three steps that choose the companies of a union over companies.
boost::json::array TServiceAcessoEmpresa::Get(const std::string& usuario) {
  SqlParams p;
  const std::string user = p(usuario);
  const std::string active =
      "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
      "INNER JOIN EMPRESA EMPRESA ON (" + QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
      "INNER JOIN ACESSO_USUARIOS  ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
      "WHERE ACESSO_USUARIOS.NOME = " + user + "\n"
      "AND (ACESSO_EMPRESA.ATIVO <> " + QuotedStr("N") + " OR ACESSO_EMPRESA.ATIVO IS NULL)";
  db::DataSet companies = Open(PrepareSQL(active), p);
  if (companies.empty()) {
    const std::string any =
        "SELECT EMPRESA.EMP_PAT AS PAT, EMPRESA.EMP_NOME AS NOME FROM ACESSO_EMPRESA\n"
        "INNER JOIN EMPRESA ON (" + QuotedStr("_") + "||ACESSO_EMPRESA.EMPRESA = EMPRESA.EMP_PAT)\n"
        "INNER JOIN ACESSO_USUARIOS ON (ACESSO_EMPRESA.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
        "WHERE ACESSO_USUARIOS.NOME = " + user;
    companies = Open(PrepareSQL(any), p);
  }
  if (companies.empty()) companies = Open(PrepareSQL("SELECT EMP_PAT AS PAT, EMP_NOME AS NOME FROM EMPRESA "));
  return RowsOrNotFound(companies);
}

}  // namespace navro::services
