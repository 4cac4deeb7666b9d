#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Sales representatives of a company (REPRESEN) and their ledger entries (FACCAO4).
class TServiceRepresentante : public providers::TProviderConnection {
 public:
  // Active representatives ("S" in ATIVO): CODREP, NOME, CPF, ATIVO, EMAIL,
  // CELULAR and the four commission rates. Filters, each when not blank:
  // CODREP equal, CNPJ equal, "nome" contained in NOME. Paged.
  boost::json::array Get(const std::string& sCodRep, const std::string& sCNPJ, const std::string& sEmpresa,
                         const std::string& sNome);

  // Ledger entries of kind "R" or "E" with the representative's name, by
  // launch date and code. Filters, each when not blank: the representative
  // `sCodRep`; `sPago` "S" paid entries only, "N" the others (an entry
  // without PAGO is not paid); entries launched on or after `sDtLan`
  // ("dd/mm/yyyy"; anything else throws "dt_lan inválida."). Paged.
  boost::json::array GetLancamento(const std::string& sCodRep, const std::string& sDtLan, const std::string& sPago,
                                   const std::string& sEmpresa);
};

}  // namespace navro::services
