#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Company parameters and next codes for clients.
class TServiceSistema : public providers::TProviderConnection {
 public:
  // [{"valor": VALOR}] of the parameter `tipo`/`codigo` of the company
  // (the default company when blank). `codigo` must be an integer.
  boost::json::array GetBuscarParametro(const std::string& tipo, const std::string& codigo, const std::string& empresa);
  // [{"valor": code}]: the next free code of column `campo` of table `tabela`,
  // zero-padded to `tamanho` (or to the width the counter already has).
  // `tabela` and `campo` must be identifiers; `tamanho` an integer 0..30.
  boost::json::array GetProximo(const std::string& tabela, const std::string& campo, const std::string& empresa,
                                const std::string& tamanho);
};

}  // namespace navro::services
