#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The ERP's e-mail outbox (table EMAILS): messages queued for the delivery
// program outside this server.
class TServiceEmail : public providers::TProviderConnection {
 public:
  // Queues the message of the body's first element ("usuario" code or login
  // name, "assunto", "destino" and optional "cc" separated by ";", "corpo" in
  // Base64) under a new number, status 0, committed at once. Throws
  // "<member> inválido." for a missing or unreadable member or unknown user.
  boost::json::array Post(const std::string& body);
};

}  // namespace navro::services
