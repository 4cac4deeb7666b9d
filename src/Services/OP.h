#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Production orders (OF1 with its items OF_ITEN) and the sector lots of their
// parts (FACCAO).
class TServiceOP : public providers::TProviderConnection {
 public:
  // Orders from `sEmissao` (start date) on or by number, optionally of one
  // TIPO and of the IMPOF codes in `sImpof` (separated by "," or ";"). Paged.
  // Each order carries "partes" (its parts) and "itens" (colour, size, bar
  // codes and quantities).
  boost::json::array Get(const std::string& sEmissao, const std::string& sNumero, const std::string& sTipo,
                         const std::string& sImpof, const std::string& sEmpresa);
  // Received and returned pieces per colour, size and workshop of an order's
  // part in a sector.
  boost::json::array GetMovimentacao(const std::string& sNumero, const std::string& sParte, const std::string& sSetor,
                                     const std::string& sCodcli, const std::string& sEmpresa);
};

}  // namespace navro::services
