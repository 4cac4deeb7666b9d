#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Measurement tables of products (PCP_MEDIDAS).
class TServiceMedidaProduto : public providers::TProviderConnection {
 public:
  // [{"codigo": sCodigo, "partes"}]: the product's measures grouped by part
  // and ORDEM with their sizes, narrowed by part when given. No row (also for
  // a blank sCodigo): "Nenhum registro encontrado.".
  boost::json::array Get(const std::string& sCodigo, const std::string& sParte, const std::string& sEmpresa);
};

}  // namespace navro::services
