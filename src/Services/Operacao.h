#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Sewing and finishing operations of a company (table OPERACAO).
class TServiceOperacao : public providers::TProviderConnection {
 public:
  // CODIGO, MAQUINA, OBSERVACAO, DESCRICAO and TIPO of every operation. Paged.
  boost::json::array GetLista(const std::string& empresa);
  // CODIGO and DESCRICAO of operation `codigo`, or of every operation when it
  // is blank. Not paged.
  boost::json::array Get(const std::string& codigo, const std::string& empresa);
  // Stores the body's first element: it replaces the operation whose CODIGO
  // it carries when that exists, otherwise it becomes a new operation under
  // the next code. EFICIENCIA, TIPO and DT_ALTERA are always 100, "Normal"
  // and today. The replacement, or the insert, and the audit row are
  // committed together. Answers [{"resultado": text, "codigo": code}].
  boost::json::array Post(const std::string& body, const std::string& empresa);
};

}  // namespace navro::services
