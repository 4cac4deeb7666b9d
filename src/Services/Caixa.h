#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Shipping boxes of a company (table CAIXA).
class TServiceCaixa : public providers::TProviderConnection {
 public:
  // Every row, or the one with CODIGO = `codigo` when it is not blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
