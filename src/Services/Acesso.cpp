/*
 * Answers which screens a user may consult, change or delete on, joining the rights table to users
 * and menu entries. Results are filtered by user name and optionally by form names.
 */
#include "Services/Acesso.h"

#include "Services/ServiceHelpers.h"
#include "Utils/Text.h"

namespace navro::services {

boost::json::array TServiceAcesso::Get(const std::string& usuario, const std::string& form) {
  SqlParams p;
  const std::string user = p(usuario);
  const std::string forms = p.CodeList(form);
  std::string sql =
      "SELECT ACESSO_USUARIOS.NOME AS USUARIO, ACESSO_USUARIOS.TIPO, ACESSO_MENU.NOME_FORM AS FORM, "
      "ACESSO_MENU.DESCRICAO DESC_FORM,\n"
      "ACESSO.CONSULTA, ACESSO.ALTERA, ACESSO.EXCLUI\n"
      "FROM ACESSO\n"
      "INNER JOIN ACESSO_USUARIOS ON (ACESSO.USUARIO = ACESSO_USUARIOS.CODIGO)\n"
      "INNER JOIN ACESSO_MENU ON (ACESSO.LOCAL = ACESSO_MENU.NIVEL)\n"
      "WHERE ACESSO_USUARIOS.NOME = " + user;
  // CodeList gives empty text when `form` names no forms; then no form filter is added and every
  // screen is listed.
  if (!forms.empty()) sql += "\nAND UPPER(ACESSO_MENU.NOME_FORM) IN (" + forms + ")";
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

}  // namespace navro::services
