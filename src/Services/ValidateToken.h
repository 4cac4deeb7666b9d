#pragma once
#include <string>
#include <vector>

#include "Providers/Connection.h"

namespace navro::services {

// The database side of the token filter (table ACESSO_USUARIOS).
class TServiceValidateToken : public providers::TProviderConnection {
 public:
  // Seconds an app token stays active after its last use.
  static constexpr int kActivityWindowSeconds = 300;

  // "SELECT TOKEN FROM ACESSO_USUARIOS" for the users that hold a token (not
  // NULL, not empty), in the house dialect. On Oracle, which keeps an empty
  // text as NULL, the "<> ''" test is left out: there it would match no row.
  static std::string SelectStoredTokens(db::Dialect dialect);

  // Every stored token (not NULL, not empty), in the order read. Throws
  // "API requer configuração de token." when there is none.
  std::vector<std::string> GetTokensUsuario();
  // The stored tokens as `conn`'s request read them first (read once per
  // request: the token filter and the permission filter share the list).
  static std::vector<std::string> StoredTokens(providers::TProviderConnection& conn);

  // True for every token that does not begin with "app" (letter case counts;
  // `codigo` is left as it was). For an app token: `codigo` becomes the code
  // of the user holding it ("" when nobody does); true when it was used
  // within the last 300 seconds, which renews its DT_ACESSO (committed at
  // once); false otherwise.
  bool TokenAppValido(const std::string& token, std::string& codigo);
};

}  // namespace navro::services
