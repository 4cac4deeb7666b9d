#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Delivery notes of invoices (table NOTA_ENTREGA).
class TServiceNotaEntrega : public providers::TProviderConnection {
 public:
  // Records the delivery note of the body's first object (the columns of
  // NOTA_ENTREGA, plus "EMPRESA", the company; blank: the default one). An
  // invoice has at most one: a second one is refused with "Número da fatura
  // já existe." and nothing is written, also when two arrive at once. The
  // row and its audit entry are committed together.
  boost::json::array Post(const std::string& body);
};

}  // namespace navro::services
