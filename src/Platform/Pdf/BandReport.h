#pragma once
// A report made of bands drawn one below the other inside the page margins,
// with a page header and a page footer repeated on every page. Pages are laid
// out before anything is drawn, so the header can print "page N of M".
//
//   pdf::BandReport report;
//   report.margin = 5;
//   report.pageHeader = {18.7, [](pdf::Canvas& c, const pdf::PageInfo& p) { ... }};
//   report.bands.push_back({5.5, [&](pdf::Canvas& c) { c.Text({1, 0, 41}, "...", font); }});
//   report.Render(canvas);
//
// Each band draws with the canvas origin at its own top left corner.
#include <functional>
#include <vector>

#include "Platform/Pdf/Canvas.h"

namespace navro::pdf {

struct PageInfo {
  int number = 1;  // 1-based
  int count = 1;
};

struct Band {
  double height = 0;
  std::function<void(Canvas&)> draw;
};

struct PageBand {
  double height = 0;
  std::function<void(Canvas&, const PageInfo&)> draw;  // may be empty
};

struct BandReport {
  double margin = 5;  // millimetres on every side
  PageBand pageHeader;
  PageBand pageFooter;
  std::vector<Band> bands;

  // The number of pages Render will draw.
  int PageCount(const Canvas& canvas) const;
  // Draws every page on the canvas (the canvas starts on its first page).
  void Render(Canvas& canvas) const;

 private:
  double BodyHeight(const Canvas& canvas) const;
};

}  // namespace navro::pdf
