#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Size ranges of a company (table FAIXA) and their sizes (FAIXA_ITEN).
class TServiceFaixaTamanho : public providers::TProviderConnection {
 public:
  // CODIGO, DESCRICAO and TAMANHO of every range, or of the one with CODIGO =
  // `codigo` when it is not blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Creates a range from the body's first element (the FAIXA columns) and its
  // member "tamanhos", an array of FAIXA_ITEN rows, under the next code. The
  // range, its sizes and the audit row are committed together.
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
