#pragma once
// Where the bands of a report fall: a pure function, so page breaks can be
// tested without drawing.
#include <vector>

namespace navro::pdf {

struct BandPlace {
  int page = 0;     // 0-based
  double top = 0;   // from the top of the page's body, millimetres
};

// Places bands of the given heights one below the other on pages whose body
// is `bodyHeight` high; a band that does not fit below the previous one
// starts the next page. A band taller than a whole body still gets a page of
// its own (starting at its top) instead of looping. Negative heights count
// as 0. At least one page: PageCount of no bands is 1.
std::vector<BandPlace> Paginate(const std::vector<double>& heights, double bodyHeight);
int PageCount(const std::vector<BandPlace>& places);

}  // namespace navro::pdf
