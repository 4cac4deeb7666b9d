#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The ERP's standard message texts (table MENSAGEM).
class TServiceMensagem : public providers::TProviderConnection {
 public:
  // Messages by code and by a part of the description (any letter case). Paged.
  boost::json::array Get(const std::string& empresa, const std::string& codmen, const std::string& descricao);
};

}  // namespace navro::services
