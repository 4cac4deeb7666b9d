#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Carriers' tracking entries of invoices (table TRANS_RASTREIO).
class TServiceRastreioFatura : public providers::TProviderConnection {
 public:
  // The entries from the date `data` ("dd/mm/yyyy", required), of the
  // invoice `nota` when given. Paged.
  boost::json::array Get(const std::string& data, const std::string& nota, const std::string& empresa);
};

}  // namespace navro::services
