#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Piece prices (TABELA): the price of a product's part in a sector, per
// price table, colour and size.
class TServicePrecoParteProduto : public providers::TProviderConnection {
 public:
  // [{"codigo", "numero" (of the first price table), "partes"}]: the rows of
  // every price table of the product grouped by part.
  boost::json::array Get(const std::string& sCodigo, const std::string& sEmpresa);
  // Inserts one row per sector entry of each part, all in one transaction; a
  // row already stored fails the whole request with the database's message.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
