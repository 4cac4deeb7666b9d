#include <stdexcept>

#include "Services/Produto.h"

namespace navro::services {

boost::json::array TServiceProduto::GetImagem(const std::string&, const std::string&, const std::string&) {
  throw std::runtime_error("Não implementado.");
}

boost::json::array TServiceProduto::PostImagem(const std::string&, const std::string&) {
  throw std::runtime_error("Não implementado.");
}

}  // namespace navro::services
