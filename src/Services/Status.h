#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Product statuses of a company and what each blocks (table SITPROD).
class TServiceStatus : public providers::TProviderConnection {
 public:
  // Every status, or the one with CODIGO = `codigo` when it is not blank.
  // Paged. The statement is plain SQL that every database reads as it is, so
  // it skips the dialect preparation.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
};

}  // namespace navro::services
