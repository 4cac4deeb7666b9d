#pragma once
#include <boost/json/array.hpp>
#include <string>

#include "Providers/Connection.h"

namespace navro::services {

// Storage places (table LOCAL), what each holds, and the handhelds' scans
// that put goods into a place or take them out.
class TServiceLocal : public providers::TProviderConnection {
 public:
  // The place `sCodigo` with "itens": the distinct goods it holds, chosen by
  // its type (boxes, packages, material lots or dyeing lots). One element.
  boost::json::array Get(const std::string& sCodigo, const std::string& sEmpresa);
  // Places, filtered by a ";"-list of types and by liberado ("S": holding no
  // box, package or dyeing lot; "N": holding one). Paged; [] when none.
  boost::json::array GetLista(const std::string& sTipo, const std::string& sLiberado, const std::string& sEmpresa);
  // The reserved items of sales order `sNumero`, each with the first place
  // that holds it. `sTipo` is accepted and not used.
  boost::json::array GetDocumentoLocal(const std::string& sNumero, const std::string& sEmpresa,
                                       const std::string& sTipo);
  // One scan at place `sLocal` (body [{"barra", "qtde"}]): moves the goods of
  // kind `sTipo` (the place's type when blank) into or out of the place; with
  // "PRO", `sOperacao` "E" adds and "S" takes a quantity. All its rows and
  // the audit row are written together or not at all.
  boost::json::array PostMovimentar(const std::string& sLocal, const std::string& sTipo, const std::string& sOperacao,
                                    const std::string& sEmpresa, const std::string& sBody);
  // Empties the place of the shipped boxes of an invoice: the number inside
  // the body's "chave_nfe" when given, else `sNf`.
  boost::json::array PostLiberar(const std::string& sEmpresa, const std::string& sBody, const std::string& sNf);
};

}  // namespace navro::services
