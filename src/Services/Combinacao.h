#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Fabric and colour combinations of the parts of a product (table COMBINACAO).
class TServiceCombinacao : public providers::TProviderConnection {
 public:
  // The combinations of product `codigo` (also when blank) in ORDEM order,
  // not paged. Each row is an object of every column under its lower-case
  // name: integers as numbers, everything else as trimmed text, colour
  // columns ("cor" in the name) left out when blank.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Creates the combination of the body's last element, or updates the one
  // with the same CODIGO, ORDEM, PARTE and TIPO (only the columns the body
  // carries). The product must exist. Answers [{"resultado": text}].
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
