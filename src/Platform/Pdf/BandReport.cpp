#include "Platform/Pdf/BandReport.h"

#include "Platform/Pdf/Pagination.h"

namespace navro::pdf {

namespace {
std::vector<double> Heights(const std::vector<Band>& bands) {
  std::vector<double> heights;
  heights.reserve(bands.size());
  for (const auto& b : bands) heights.push_back(b.height);
  return heights;
}
}  // namespace

double BandReport::BodyHeight(const Canvas& canvas) const {
  return canvas.PageHeight() - 2 * margin - pageHeader.height - pageFooter.height;
}

int BandReport::PageCount(const Canvas& canvas) const {
  return pdf::PageCount(Paginate(Heights(bands), BodyHeight(canvas)));
}

void BandReport::Render(Canvas& canvas) const {
  const auto places = Paginate(Heights(bands), BodyHeight(canvas));
  const int count = pdf::PageCount(places);
  const double bodyTop = margin + pageHeader.height;
  const double footerTop = canvas.PageHeight() - margin - pageFooter.height;

  std::size_t next = 0;
  for (int page = 0; page < count; ++page) {
    if (page > 0) canvas.NewPage();
    const PageInfo info{page + 1, count};
    if (pageHeader.draw) {
      canvas.SetOrigin(margin, margin);
      pageHeader.draw(canvas, info);
    }
    for (; next < bands.size() && places[next].page == page; ++next) {
      canvas.SetOrigin(margin, bodyTop + places[next].top);
      if (bands[next].draw) bands[next].draw(canvas);
    }
    if (pageFooter.draw) {
      canvas.SetOrigin(margin, footerTop);
      pageFooter.draw(canvas, info);
    }
  }
  canvas.SetOrigin(0, 0);
}

}  // namespace navro::pdf
