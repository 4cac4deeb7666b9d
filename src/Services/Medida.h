#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Units of measure of a company (table MEDIDAS).
class TServiceMedida : public providers::TProviderConnection {
 public:
  // CODIGO and DESCRICAO of every unit, or of the one with CODIGO = `codigo`
  // when it is not blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
