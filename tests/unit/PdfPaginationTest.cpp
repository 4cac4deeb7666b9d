// Where the bands of a report fall on the pages.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/Pdf/Pagination.h"

namespace navro::pdf {
namespace {

TEST(PdfPagination, BandsBreakToTheNextPageWhenTheyDoNotFit) {
  struct Case {
    const char* name;
    std::vector<double> heights;
    double body;
    std::vector<BandPlace> expected;
  } cases[] = {
      {"all fit", {10, 20, 30}, 100, {{0, 0}, {0, 10}, {0, 30}}},
      {"exact fit stays", {50, 50, 1}, 100, {{0, 0}, {0, 50}, {1, 0}}},
      {"next band breaks", {60, 50, 50}, 100, {{0, 0}, {1, 0}, {1, 50}}},
      {"taller than a page gets its own", {10, 250, 10}, 100, {{0, 0}, {1, 0}, {2, 0}}},
      {"tall first band does not leave an empty page", {250}, 100, {{0, 0}}},
      {"negative height counts as zero", {-5, 100}, 100, {{0, 0}, {0, 0}}},
      {"rounding of tenths", {33.3, 33.3, 33.4}, 100, {{0, 0}, {0, 33.3}, {0, 66.6}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto places = Paginate(c.heights, c.body);
    ASSERT_EQ(places.size(), c.expected.size());
    for (std::size_t i = 0; i < places.size(); ++i) {
      EXPECT_EQ(places[i].page, c.expected[i].page) << i;
      EXPECT_NEAR(places[i].top, c.expected[i].top, 1e-9) << i;
    }
  }
  EXPECT_EQ(PageCount(Paginate({}, 100)), 1);
  EXPECT_EQ(PageCount(Paginate({60, 50, 50}, 100)), 2);
}

}  // namespace
}  // namespace navro::pdf
