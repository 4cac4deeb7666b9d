// The dye-house order answer: each order with its own items.
#include <gtest/gtest.h>

#include <boost/json.hpp>

#include "Services/OrdemTinturariaRules.h"

namespace navro::services::tinturaria {
namespace {

namespace bj = boost::json;

TEST(OrdemTinturariaRules, EachOrderGetsItsItemsWithoutTheOrderColumns) {
  struct Case {
    const char* name;
    const char* orders;
    const char* items;
    const char* answer;
  } cases[] = {
      {"items in their order, order columns dropped",
       R"([{"numero":"000001","dats":"01/03/2024"},{"numero":"000004","dats":"02/03/2024"}])",
       R"([{"numero":"000001","codigo":"A","situacao":"A","dats":"01/03/2024","datr":""},)"
       R"({"numero":"000004","codigo":"C","situacao":"A","dats":"02/03/2024","datr":""},)"
       R"({"numero":"000001","codigo":"B","situacao":"B","dats":"01/03/2024","datr":""}])",
       R"([{"numero":"000001","dats":"01/03/2024","itens":[{"codigo":"A","situacao":"A"},{"codigo":"B","situacao":"B"}]},)"
       R"({"numero":"000004","dats":"02/03/2024","itens":[{"codigo":"C","situacao":"A"}]}])"},
      {"an order without items", R"([{"numero":"000001"}])", R"([{"numero":"000002","codigo":"A"}])",
       R"([{"numero":"000001","itens":[]}])"},
      {"numbers compare by their JSON text", R"([{"numero":1},{"numero":"1"}])",
       R"([{"numero":"1","codigo":"TEXTO"},{"numero":1,"codigo":"NUMERO"}])",
       R"([{"numero":1,"itens":[{"codigo":"NUMERO"}]},{"numero":"1","itens":[{"codigo":"TEXTO"}]}])"},
      {"no orders", "[]", R"([{"numero":"1"}])", "[]"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(bj::serialize(OrdersWithItems(bj::parse(c.orders).as_array(), bj::parse(c.items).as_array())), c.answer)
        << c.name;
}

}  // namespace
}  // namespace navro::services::tinturaria
