#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The ERP's users (table ACESSO_USUARIOS): code, name, sales representative
// and employee; never their password or token.
class TServiceUsuario : public providers::TProviderConnection {
 public:
  // Users whose name contains `nome` (any case) and whose code is `codigo`
  // (blank filters are left out). Paged.
  boost::json::array GetLista(const std::string& codigo, const std::string& nome);
  // Users whose code is `codigo` or whose name is exactly `nome`. Throws
  // "Nenhum registro encontrado." when there is none, like the list.
  boost::json::array Get(const std::string& codigo, const std::string& nome);
  // Whether the user of `token` may call the route `path` (upper case,
  // without its leading "/", path parameters included: "PEDIDO/12"). True when
  // no token is configured at all or the user has no rows in ACESSO_METODO;
  // false for an unknown token or a path not listed for the user.
  bool AcessoMetodo(const std::string& path, const std::string& token);
};

}  // namespace navro::services
