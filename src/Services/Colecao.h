#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Collections of a company (table COLECAO) with their items (COLECAO_ITEN).
class TServiceColecao : public providers::TProviderConnection {
 public:
  // Collections filtered by "ativo" (an unset ATIVO counts as "S") and by a
  // part of the description; both optional. Paged.
  boost::json::array GetList(const std::string& ativo, const std::string& descricao, const std::string& empresa);
  // The collection `codigo` as one object with its columns plus "itens": the
  // TIPO and CODIGO of its items ([] when it has none). Not paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Creates the collection of the body's last element with the next code.
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
