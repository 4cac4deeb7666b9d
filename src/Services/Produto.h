#pragma once
#include <string>

#include <boost/json/array.hpp>

#include "Providers/Connection.h"

namespace navro::services {

// Products and prototypes of a company (table PRODUTO with its stock grid
// PA_ITEN) and their pictures.
class TServiceProduto : public providers::TProviderConnection {
 public:
  // Product lists (paged); "data" or "codigo" must be given. GetList adds
  // each product's colours, colour states and sizes.
  boost::json::array Get(const std::string& sCodigo, const std::string& sData, const std::string& sColecao,
                         const std::string& sTabPre, const std::string& sEmpresa);
  boost::json::array GetList(const std::string& sCodigo, const std::string& sData, const std::string& sColecao,
                             const std::string& sTabPre, const std::string& sEmpresa);
  // Creates or changes a product (keyed by CODIGO) or a prototype (keyed by PROTOTIPO).
  boost::json::array Post(const std::string& sBody, const std::string& sEmpresa, bool bPrototipo);
  // Sets the bar codes of one colour and size.
  boost::json::array PatchBarra(const std::string& sBody, const std::string& sEmpresa);

  // The pictures of a product or material as Base64 JPEG.
  boost::json::array GetImagem(const std::string& sCodigo, const std::string& sTipoItem, const std::string& sImgPadrao);
  // Stores one picture of a product.
  boost::json::array PostImagem(const std::string& sBody, const std::string& sEmpresa);
};

}  // namespace navro::services
