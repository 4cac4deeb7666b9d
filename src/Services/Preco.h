#pragma once
// Price tables (table TABPRECO: one row per table code REGIAO and product).
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

class TServicePreco : public providers::TProviderConnection {
 public:
  // Price rows of the product `produto` and/or of the price tables listed in
  // `codigo` (see compras::TabelasDePreco), optionally those whose product
  // description contains `descProduto` (without regard to case); `produto`
  // or `codigo` is required. Paged.
  boost::json::array Get(const std::string& produto, const std::string& codigo, const std::string& descProduto,
                         const std::string& empresa);
};

}  // namespace navro::services
