#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Contacts of customers, grouped by customer (tables ENTIDADE and CONTATO).
class TServiceContato : public providers::TProviderConnection {
 public:
  // Customers with their contacts, by customer code and/or by the contact's
  // telephone (digits compared, punctuation ignored on both sides):
  // [{"codcli", "nome", "cnpj", "grupo", "contatos": [{"nome", "tipo",
  // "email", "fone", "dt_nasc", "obs", "ordem"}]}], by code and ORDEM.
  // A telephone without any digit matches no contact.
  boost::json::array Get(const std::string& sCodcli, const std::string& sTelefone, const std::string& sEmpresa);
};

}  // namespace navro::services
