#pragma once
// The shape of the dye-house order answer. No database: the service feeds it
// the rows it read, already in the row format.
#include <boost/json/array.hpp>

namespace navro::services::tinturaria {

// Each object of `orders` with "itens": the objects of `items` whose "numero"
// equals the order's, in the order of `items`, each without "numero", "dats"
// and "datr" (the order's own). An order without items gets "itens": [].
boost::json::array OrdersWithItems(boost::json::array orders, const boost::json::array& items);

}  // namespace navro::services::tinturaria
