#include "Platform/Pdf/Pagination.h"

#include <algorithm>

namespace navro::pdf {

namespace {
// Rounding of band heights given in tenths of millimetres must not push a
// band that fits exactly onto the next page.
constexpr double kTolerance = 1e-6;
}  // namespace

std::vector<BandPlace> Paginate(const std::vector<double>& heights, double bodyHeight) {
  std::vector<BandPlace> places;
  places.reserve(heights.size());
  int page = 0;
  double top = 0;
  for (double h : heights) {
    h = std::max(h, 0.0);
    if (top > 0 && top + h > bodyHeight + kTolerance) {
      ++page;
      top = 0;
    }
    places.push_back({page, top});
    top += h;
  }
  return places;
}

int PageCount(const std::vector<BandPlace>& places) { return places.empty() ? 1 : places.back().page + 1; }

}  // namespace navro::pdf
