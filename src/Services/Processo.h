#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// The operation sequence of a product (PCPSEQPROC): one step per ORDEM.
class TServiceProcesso : public providers::TProviderConnection {
 public:
  // Writes the step of the body's first object, replacing a stored step of
  // the same product and ORDEM; the step and its audit row are committed
  // together. Answers "cadastrado" for a new step, "alterado" for a replaced one.
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
  // Deletes the product's step `sOrdem` (an integer), or every step of the
  // product when it is blank. "produto / ordem inválidos." when none was stored.
  boost::json::array Delete(const std::string& sProduto, const std::string& sOrdem, const std::string& sEmpresa);
};

}  // namespace navro::services
