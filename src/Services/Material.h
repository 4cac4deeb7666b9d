#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Materials of a company (table MATERIAL) with the colours each is stocked in
// (MAT_ITEN).
class TServiceMaterial : public providers::TProviderConnection {
 public:
  // One row per material with its colours as the array "cor", narrowed to
  // MATERIAL.CODIGO = `codigo` and to materials changed on or after the day of
  // `data` ("dd/mm/yyyy", optionally with a time) where those are not blank.
  // Paged. A `data` that does not read as a date fails with "data inválida.".
  boost::json::array Get(const std::string& codigo, const std::string& data, const std::string& empresa);
};

}  // namespace navro::services
