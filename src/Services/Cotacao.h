#pragma once
// Quotations sent to suppliers (table COTACAO, one row per requested line with
// the header repeated): the list, one quotation with its lines, and the
// supplier's answer, which fills in prices, taxes and remarks.
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"
#include "Services/PurchasingLists.h"

namespace navro::services {

class TServiceCotacao : public providers::TProviderConnection {
 public:
  // Quotations dated on or after filter.emissao, optionally of the supplier
  // with CNPJ filter.cnpj; one company or every company of the user. Paged.
  boost::json::array GetLista(const PurchasingListFilter& filter);
  // The quotation numbered `numero`, or `numero` + "/" + `seq` when `seq` is
  // given, with its lines under "itens" (the lines are paged).
  boost::json::array Get(const std::string& numero, const std::string& seq, const std::string& empresa);
  // The supplier's answer: the header's non-null members update every line
  // of the quotation, each of "itens" (identified by MATERIAL, COR and TAM)
  // its own line; all checked before anything is written, all written in
  // one transaction with the audit row.
  boost::json::array Patch(const std::string& numero, const std::string& seq, const std::string& empresa,
                           const std::string& body);
};

}  // namespace navro::services
