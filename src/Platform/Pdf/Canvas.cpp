#include "Platform/Pdf/Canvas.h"

#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "Platform/Imaging/Codecs.h"

namespace navro::pdf {

namespace {

constexpr double kPointsPerMm = 72.0 / 25.4;

bool IsJpeg(std::string_view bytes) { return bytes.size() > 3 && bytes.substr(0, 3) == "\xFF\xD8\xFF"; }
bool IsPng(std::string_view bytes) { return bytes.size() > 8 && bytes.substr(0, 8) == "\x89PNG\r\n\x1A\n"; }

std::string OneLine(std::string_view text) {
  std::string line(text);
  for (char& c : line) {
    if (c == '\r' || c == '\n' || c == '\t') c = ' ';
  }
  return line;
}

// The text's lines: its own breaks, then greedy word wrapping at `width`.
std::vector<std::string> WrapLines(Canvas& canvas, std::string_view text, const Font& font, double width) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  while (start <= text.size()) {
    std::size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string paragraph = OneLine(text.substr(start, end - start));
    std::string line;
    std::size_t pos = 0;
    while (pos < paragraph.size()) {
      std::size_t blank = paragraph.find(' ', pos);
      if (blank == std::string::npos) blank = paragraph.size();
      std::string word = paragraph.substr(pos, blank - pos);
      std::string candidate = line.empty() ? word : line + " " + word;
      if (!line.empty() && canvas.TextWidth(candidate, font) > width) {
        lines.push_back(line);
        line = word;
      } else {
        line = candidate;
      }
      pos = blank + 1;
    }
    lines.push_back(line);
    start = end + 1;
  }
  return lines;
}

void FreeBytes(void* data) { std::free(data); }

}  // namespace

Canvas::Canvas(const std::filesystem::path& file, const Metadata& metadata, double pageWidthMm,
               double pageHeightMm)
    : FWidth(pageWidthMm), FHeight(pageHeightMm) {
  FSurface = cairo_pdf_surface_create(file.string().c_str(), FWidth * kPointsPerMm, FHeight * kPointsPerMm);
  if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
    std::string why = cairo_status_to_string(cairo_surface_status(FSurface));
    cairo_surface_destroy(FSurface);
    throw PdfError("Não foi possível criar " + file.string() + ": " + why);
  }
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_TITLE, metadata.title.c_str());
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_AUTHOR, metadata.author.c_str());
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_CREATOR, metadata.creator.c_str());
  cairo_pdf_surface_set_metadata(FSurface, CAIRO_PDF_METADATA_SUBJECT, metadata.subject.c_str());
  FCairo = cairo_create(FSurface);
  cairo_scale(FCairo, kPointsPerMm, kPointsPerMm);
}

Canvas::~Canvas() {
  if (!FFinished) cairo_surface_finish(FSurface);
  cairo_destroy(FCairo);
  cairo_surface_destroy(FSurface);
}

void Canvas::SetOrigin(double x, double y) {
  FOriginX = x;
  FOriginY = y;
}

void Canvas::SelectFont(const Font& font) {
  cairo_select_font_face(FCairo, font.family == Family::Mono ? "Liberation Mono" : "Liberation Sans",
                         font.italic ? CAIRO_FONT_SLANT_ITALIC : CAIRO_FONT_SLANT_NORMAL,
                         font.bold ? CAIRO_FONT_WEIGHT_BOLD : CAIRO_FONT_WEIGHT_NORMAL);
  cairo_set_font_size(FCairo, font.sizePt * kMmPerPoint);
  cairo_set_source_rgb(FCairo, font.color.r, font.color.g, font.color.b);
}

double Canvas::TextWidth(std::string_view text, const Font& font) {
  SelectFont(font);
  std::string line = OneLine(text);
  cairo_text_extents_t extents;
  cairo_text_extents(FCairo, line.c_str(), &extents);
  return extents.x_advance;
}

void Canvas::Text(const Box& box, std::string_view text, const Font& font, Align align) {
  std::string line = OneLine(text);
  if (line.empty()) return;
  const double width = TextWidth(line, font);  // also selects the font
  const double x0 = FOriginX + box.x, y0 = FOriginY + box.y;
  const double height = box.h > 0 ? box.h : LineHeight(font);
  double x = x0;
  if (align == Align::Center) x = x0 + (box.w - width) / 2;
  if (align == Align::Right) x = x0 + box.w - width;

  cairo_font_extents_t fe;
  cairo_font_extents(FCairo, &fe);
  const double baseline = y0 + fe.ascent;

  cairo_save(FCairo);
  cairo_rectangle(FCairo, x0, y0, box.w, height);
  cairo_clip(FCairo);
  cairo_move_to(FCairo, x, baseline);
  cairo_show_text(FCairo, line.c_str());
  if (font.underline) {
    cairo_set_line_width(FCairo, font.sizePt * kMmPerPoint / 15);
    cairo_move_to(FCairo, x, baseline + fe.descent / 2);
    cairo_line_to(FCairo, x + width, baseline + fe.descent / 2);
    cairo_stroke(FCairo);
  }
  cairo_restore(FCairo);
}

double Canvas::LinesHeight(double width, std::string_view text, const Font& font) {
  return WrapLines(*this, text, font, width).size() * LineHeight(font);
}

double Canvas::WrappedText(const Box& box, std::string_view text, const Font& font, Align align) {
  const auto lines = WrapLines(*this, text, font, box.w);
  const double step = LineHeight(font);
  cairo_save(FCairo);
  if (box.h > 0) {
    cairo_rectangle(FCairo, FOriginX + box.x, FOriginY + box.y, box.w, box.h);
    cairo_clip(FCairo);
  }
  double y = box.y;
  for (const auto& line : lines) {
    Text({box.x, y, box.w, step}, line, font, align);
    y += step;
  }
  cairo_restore(FCairo);
  return lines.size() * step;
}

void Canvas::Line(double x1, double y1, double x2, double y2, double widthMm) {
  cairo_set_source_rgb(FCairo, 0, 0, 0);
  cairo_set_line_width(FCairo, widthMm);
  cairo_move_to(FCairo, FOriginX + x1, FOriginY + y1);
  cairo_line_to(FCairo, FOriginX + x2, FOriginY + y2);
  cairo_stroke(FCairo);
}

bool Canvas::Picture(const Box& box, std::string_view bytes) {
  imaging::Image image;
  try {
    if (IsJpeg(bytes)) {
      image = imaging::DecodeJpeg(bytes);
    } else if (IsPng(bytes)) {
      image = imaging::DecodePng(bytes);
    } else {
      return false;
    }
  } catch (const imaging::ImageError&) {
    return false;
  }
  if (image.width <= 0 || image.height <= 0 || box.w <= 0 || box.h <= 0) return false;

  cairo_surface_t* pixels = cairo_image_surface_create(CAIRO_FORMAT_RGB24, image.width, image.height);
  if (cairo_surface_status(pixels) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_destroy(pixels);
    return false;
  }
  cairo_surface_flush(pixels);
  unsigned char* data = cairo_image_surface_get_data(pixels);
  const int stride = cairo_image_surface_get_stride(pixels);
  for (int row = 0; row < image.height; ++row) {
    auto* out = reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(row) * stride);
    const unsigned char* in = image.rgb.data() + static_cast<std::size_t>(row) * image.width * 3;
    for (int col = 0; col < image.width; ++col, in += 3) {
      out[col] = (std::uint32_t{in[0]} << 16) | (std::uint32_t{in[1]} << 8) | in[2];
    }
  }
  cairo_surface_mark_dirty(pixels);
  if (IsJpeg(bytes)) {
    // The PDF keeps the JPEG as it came instead of re-encoding the pixels.
    void* copy = std::malloc(bytes.size());
    if (copy) {
      std::memcpy(copy, bytes.data(), bytes.size());
      cairo_surface_set_mime_data(pixels, CAIRO_MIME_TYPE_JPEG, static_cast<unsigned char*>(copy), bytes.size(),
                                  FreeBytes, copy);
    }
  }

  const double scale = std::min(box.w / image.width, box.h / image.height);
  const double w = image.width * scale, h = image.height * scale;
  cairo_save(FCairo);
  cairo_translate(FCairo, FOriginX + box.x + (box.w - w) / 2, FOriginY + box.y + (box.h - h) / 2);
  cairo_scale(FCairo, scale, scale);
  cairo_set_source_surface(FCairo, pixels, 0, 0);
  cairo_paint(FCairo);
  cairo_restore(FCairo);
  cairo_surface_destroy(pixels);
  return true;
}

void Canvas::NewPage() { cairo_show_page(FCairo); }

void Canvas::Finish() {
  if (FFinished) return;
  FFinished = true;
  if (cairo_status(FCairo) != CAIRO_STATUS_SUCCESS) {
    cairo_surface_finish(FSurface);
    throw PdfError(cairo_status_to_string(cairo_status(FCairo)));
  }
  cairo_surface_finish(FSurface);
  if (cairo_surface_status(FSurface) != CAIRO_STATUS_SUCCESS) {
    throw PdfError(cairo_status_to_string(cairo_surface_status(FSurface)));
  }
}

}  // namespace navro::pdf
