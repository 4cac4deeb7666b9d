#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Sales regions of a company (table REGIAO).
class TServiceRegiao : public providers::TProviderConnection {
 public:
  // Rows whose REGIAO is `regiao`, or all when it is blank; "liberado" equal to LIBERADO; "descricao" contained in
  // DESCRICAO. Paged.
  boost::json::array Get(const std::string& regiao, const std::string& liberado, const std::string& descricao,
                         const std::string& empresa);
};

}  // namespace navro::services
