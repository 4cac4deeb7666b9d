#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Orders sent to dye houses (TINTUR with items TINTUR_ITEN), read only.
class TServiceOrdemTinturaria : public providers::TProviderConnection {
 public:
  // The orders with at least one item still open (SITUACAO set and not "B"),
  // by number `sNumero` and/or sent from `sDats` ("dd/mm/yyyy"; one of the two
  // is required), optionally of the dye house with CNPJ `sCNPJ`; each with
  // every one of its items under "itens". Paged by order.
  boost::json::array Get(const std::string& sNumero, const std::string& sCNPJ, const std::string& sEmpresa,
                         const std::string& sDats);
};

}  // namespace navro::services
