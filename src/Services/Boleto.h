#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The bank slip of one receivable: the receivable (RECEBER) with its payer,
// the account and portfolio of its collection batch (BORDERO, CADCONTA,
// CARTEIRA) and the payee (the company owning the account) are written into
// the bank-slip component, which computes the bar code.
class TServiceBoleto : public providers::TProviderConnection {
 public:
  // [{"barra", "agencia", "convenio", "nrbanco", "intrucoes",
  // "local_pagamento"}] for receivable `numero` ("123" or "123/2") of the
  // company, and one audit row per call. Throws "Nenhum registro
  // encontrado." for an unknown receivable, and the component's message when
  // the engine cannot be loaded or refuses the slip.
  boost::json::array Get(const std::string& numero, const std::string& empresa);
};

}  // namespace navro::services
