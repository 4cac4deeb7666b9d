#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// The parts of each product and the production flow each part follows
// (PRO_FLUXO), with the part kind's description and flags (TIPO_APL).
class TServiceParteProduto : public providers::TProviderConnection {
 public:
  // Every product's parts, or those of product `codigo` when it is not blank. Paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Stores the part of the body's last element under the product code it
  // carries (no code is generated, no audit row). Answers [{"resultado": text}].
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
