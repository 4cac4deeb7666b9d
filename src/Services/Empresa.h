#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The companies of the ERP (table EMPRESA).
class TServiceEmpresa : public providers::TProviderConnection {
 public:
  // All companies, or the one whose EMP_PAT is `empPat` ("_001"). Paged.
  boost::json::array Get(const std::string& empPat);
};

}  // namespace navro::services
