#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/Db/StatementCache.h"

namespace navro::db {
namespace {

TEST(StatementCacheTest, EvictsTheLeastRecentlyUsedBeyondItsCapacity) {
  StatementCache<int> cache(2);
  std::vector<int> evicted;
  auto onEvicted = [&](int v) { evicted.push_back(v); };
  cache.add("a", 1);
  cache.add("b", 2);
  ASSERT_NE(cache.find("a"), nullptr);  // "b" is now the least recently used
  cache.add(std::string("c"), 3);
  EXPECT_EQ(cache.size(), 3u);  // over capacity until trimmed
  cache.trim(onEvicted);
  EXPECT_EQ(evicted, std::vector<int>{2});
  EXPECT_EQ(cache.find("b"), nullptr);
  ASSERT_NE(cache.find("a"), nullptr);
  EXPECT_EQ(*cache.find("c"), 3);

  // A kept entry stays where it is while others come and go.
  int* a = cache.find("a");
  cache.erase("c", onEvicted);
  cache.erase("absent", onEvicted);
  EXPECT_EQ(evicted, (std::vector<int>{2, 3}));
  cache.add("d", 4);
  cache.trim(onEvicted);
  EXPECT_EQ(a, cache.find("a"));
  EXPECT_EQ(*a, 1);

  cache.clear();
  EXPECT_EQ(cache.size(), 0u);
  EXPECT_EQ(cache.find("a"), nullptr);
  // Keys are the cache's own copies: a key built from a temporary still finds.
  cache.add(std::string("tem") + "porary", 5);
  EXPECT_EQ(*cache.find("temporary"), 5);
}

}  // namespace
}  // namespace navro::db
