#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The ERP's audit log (table LOG).
class TServiceLog : public providers::TProviderConnection {
 public:
  // Rows from the date `data` ("dd/mm/yyyy", optionally with a time; blank or
  // unreadable: every row) whose screen contains `tela`, whose company
  // contains `empresa` and whose key is `chave` (blank filters are left out). Paged.
  boost::json::array Get(const std::string& data, const std::string& tela, const std::string& empresa,
                         const std::string& chave);
};

}  // namespace navro::services
