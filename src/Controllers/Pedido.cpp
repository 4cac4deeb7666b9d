#include "Controllers/Pedido.h"

namespace navro::controllers::Pedido {

void Registry(http::Router&) {}

}  // namespace navro::controllers::Pedido
