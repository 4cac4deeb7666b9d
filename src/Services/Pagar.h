#pragma once
// Payables (PAGTO): the list of open payables released or awaiting release,
// and their release or blocking.
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The query filters of the payables list; "" = absent.
struct PagarListFilter {
  std::string numero, empresa, usuario, todasEmpresas, emissao;
};

class TServicePagar : public providers::TProviderConnection {
 public:
  // Payables with an open balance ("valor") whose BLOQUEIO is "S" or "A",
  // emitted on or after filter.emissao and/or of one number, with creditor,
  // class and history names; one company or every active company of the
  // user. Ordered by due date, then number. Paged.
  boost::json::array Get(const PagarListFilter& filter);

  // Sets BLOQUEIO of payable `numero` to the body's "bloqueio" ("S", "N" or
  // "A") and writes its audit row, together or not at all.
  boost::json::array PatchStatus(const std::string& numero, const std::string& empresa, const std::string& usuario,
                                 const std::string& body);
};

}  // namespace navro::services
