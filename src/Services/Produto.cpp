#include "Services/Produto.h"

#include <stdexcept>

namespace navro::services {

boost::json::array TServiceProduto::Get(const std::string&, const std::string&, const std::string&, const std::string&,
                                        const std::string&) {
  throw std::runtime_error("Não implementado.");
}

boost::json::array TServiceProduto::GetList(const std::string&, const std::string&, const std::string&,
                                            const std::string&, const std::string&) {
  throw std::runtime_error("Não implementado.");
}

boost::json::array TServiceProduto::Post(const std::string&, const std::string&, bool) {
  throw std::runtime_error("Não implementado.");
}

boost::json::array TServiceProduto::PatchBarra(const std::string&, const std::string&) {
  throw std::runtime_error("Não implementado.");
}

}  // namespace navro::services
