/*
 * Reads users from ACESSO_USUARIOS and decides whether the holder of a token may call a route. The
 * list and the single lookup share one column list (never TOKEN or a password) but combine filters
 * differently: the list adds its filters with AND to a condition that is always true, and the
 * lookup adds exact matches with OR to one that is always false. AcessoMetodo first asks the token
 * service whether any token is stored at all, then turns the token into a user code and checks
 * that code against ACESSO_METODO.
 */
#include "Services/Usuario.h"

#include "Services/ServiceHelpers.h"
#include "Services/ValidateToken.h"
#include "Utils/Text.h"

namespace navro::services {


namespace {
constexpr const char* kUserColumns = "SELECT CODIGO, NOME, CODREP, CODFUN\nFROM ACESSO_USUARIOS\n";
}

boost::json::array TServiceUsuario::GetLista(const std::string& codigo, const std::string& nome) {
  SqlParams p;
  // The always-true start lets each fragment from Like and Equals be appended as it comes, with no
  // special case for the first one.
  std::string sql = std::string(kUserColumns) + "WHERE 1 = 1";
  sql += p.Like("NOME", nome) + p.Equals("CODIGO", codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql), p));
}

boost::json::array TServiceUsuario::Get(const std::string& codigo, const std::string& nome) {
  SqlParams p;
  // The always-false start means that with both filters blank no row matches, so RowsOrNotFound
  // throws its not-found error. Each given filter widens the match with OR.
  std::string sql = std::string(kUserColumns) + "WHERE 1 = 2";
  if (!Blank(nome)) sql += "\nOR NOME = " + p(nome);
  if (!Blank(codigo)) sql += "\nOR CODIGO = " + p(codigo);
  return RowsOrNotFound(Open(PrepareSQL(sql), p));
}

bool TServiceUsuario::AcessoMetodo(const std::string& path, const std::string& token) {
  // When no user holds a token, permission checks are off and every route is allowed. The list
  // comes from the per-request memo that the token filter also reads.
  if (TServiceValidateToken::StoredTokens(*this).empty()) return true;

  SqlParams byToken;
  db::DataSet user =
      Open(PrepareSQL("SELECT CODIGO\nFROM ACESSO_USUARIOS\nWHERE TOKEN = " + byToken(token)), byToken);
  if (user.empty()) return false;
  user.first();

  SqlParams p;
  // `codigo` is the placeholder text that p returned, so both queries below reuse the same bound
  // value. The second query also adds the path.
  const std::string codigo = p(user.value(0));  // the user's code as the database holds it
  const std::string rights = "SELECT CODIGO\nFROM ACESSO_METODO\nWHERE CODIGO = " + codigo;
  // A user with no rows in ACESSO_METODO has no restriction.
  if (Open(PrepareSQL(rights), p).empty()) return true;

  const std::string listed = "SELECT METODO\nFROM ACESSO_METODO\nWHERE CODIGO = " + codigo +
                             "\nAND UPPER(METODO) = " + p(utils::UpperCase(path));
  return !Open(PrepareSQL(listed), p).empty();
}

}  // namespace navro::services
