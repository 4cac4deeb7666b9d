#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Prints of a company (table ESTAMPA) and their pictures.
class TServiceEstampa : public providers::TProviderConnection {
 public:
  // Prints dated from `sData` ("dd/mm/yyyy"; a text that is not a date lists
  // every print) and/or with code `sCodigo`; at least one must be given. Paged.
  boost::json::array Get(const std::string& sData, const std::string& sCodigo, const std::string& sEmpresa);
  // Creates the print of the body's first element with the next 5-digit
  // code. Answers [{"resultado", "estampa": code}].
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa);
  // Writes the picture of a print, [{"codigo", "imagem": Base64}], as
  // <code>.jpg of the print picture folder, replacing an earlier one.
  boost::json::array PostEstampaImagem(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
