#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The prints used on products (EST_PROD) with the colour sets each print is
// applied in (EST_QUADRO).
class TServiceEstampaProduto : public providers::TProviderConnection {
 public:
  // The prints of product `sProduto` (required), optionally only print
  // `sEstampa`, each with its colour sets. Paged by print.
  boost::json::array Get(const std::string& sProduto, const std::string& sEstampa, const std::string& sEmpresa);
  // Links a print to a product, [{"codigo": product, "estampa", "observacao",
  // "cores": [colour sets]}]: a new link is inserted, an existing one gets the
  // note; colour sets not stored yet are added, stored ones are never changed.
  // Everything is checked first, then written in one transaction with its
  // audit row.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
