#include "Classes/Estoque.h"

#include <stdexcept>

namespace navro::classes {

void TEstoque::MovimentaEstoqueProduto(bool) { throw std::runtime_error("Não implementado."); }
void TEstoque::MovimentaEstoqueMaterial(bool, bool) { throw std::runtime_error("Não implementado."); }
void TEstoque::CadastraEstoque() { throw std::runtime_error("Não implementado."); }
std::string TEstoque::CodigoTipoMovEstoque(TTipoMovimentoEstoque) { throw std::runtime_error("Não implementado."); }
std::int64_t TEstoque::SequenciaMovimento() { throw std::runtime_error("Não implementado."); }

}  // namespace navro::classes
