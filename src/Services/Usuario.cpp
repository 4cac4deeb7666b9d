#include "Services/Usuario.h"

#include "Services/ServiceHelpers.h"
#include "Services/ValidateToken.h"
#include "Utils/Text.h"

namespace navro::services {

using utils::QuotedStr;

namespace {
constexpr const char* kUserColumns = "SELECT CODIGO, NOME, CODREP, CODFUN\nFROM ACESSO_USUARIOS\n";
}

boost::json::array TServiceUsuario::GetLista(const std::string& codigo, const std::string& nome) {
  std::string sql = std::string(kUserColumns) + "WHERE 1 = 1";
  if (!Blank(nome)) sql += "\nAND UPPER(NOME) LIKE " + QuotedStr("%" + utils::UpperCase(nome) + "%");
  if (!Blank(codigo)) sql += "\nAND CODIGO = " + QuotedStr(codigo);
  return RowsOrNotFound(OpenPaged(PrepareSQL(sql)));
}

boost::json::array TServiceUsuario::Get(const std::string& codigo, const std::string& nome) {
  std::string sql = std::string(kUserColumns) + "WHERE 1 = 2";
  if (!Blank(nome)) sql += "\nOR NOME = " + QuotedStr(nome);
  if (!Blank(codigo)) sql += "\nOR CODIGO = " + QuotedStr(codigo);
  return RowsOrNotFound(Open(PrepareSQL(sql)));
}

bool TServiceUsuario::AcessoMetodo(const std::string& path, const std::string& token) {
  if (Open(PrepareSQL(TServiceValidateToken::SelectStoredTokens(Driver()))).empty()) return true;

  db::DataSet user = Open(PrepareSQL("SELECT CODIGO\nFROM ACESSO_USUARIOS\nWHERE TOKEN = " + QuotedStr(token)));
  if (user.empty()) return false;
  user.first();
  const std::string codigo = FieldText(user, "CODIGO");

  const std::string rights = "SELECT CODIGO\nFROM ACESSO_METODO\nWHERE CODIGO = " + QuotedStr(codigo);
  if (Open(PrepareSQL(rights)).empty()) return true;

  const std::string listed = "SELECT METODO\nFROM ACESSO_METODO\nWHERE CODIGO = " + QuotedStr(codigo) +
                             "\nAND UPPER(METODO) = " + QuotedStr(utils::UpperCase(path));
  return !Open(PrepareSQL(listed)).empty();
}

}  // namespace navro::services
