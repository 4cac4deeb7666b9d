#pragma once
// A PDF drawn page by page on cairo's PDF surface, in millimetres from the
// top left corner of the page. Fonts are the metric-compatible Liberation
// faces: Sans stands for Arial, Mono for Courier New.
//
//   pdf::Canvas canvas(path, {.author = "ACME"});   // A4 portrait
//   canvas.Text({10, 10, 50}, "Total", {.sizePt = 8, .bold = true}, pdf::Align::Right);
//   canvas.NewPage();
//   canvas.Finish();                                  // throws pdf::PdfError
//
// Not thread-safe; one canvas per document.
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace navro::pdf {

class PdfError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

enum class Family { Sans, Mono };
enum class Align { Left, Center, Right };

struct Color {
  double r = 0, g = 0, b = 0;  // 0 ... 1
};
inline constexpr Color kBlack{};
inline constexpr Color kRed{1, 0, 0};

struct Font {
  Family family = Family::Sans;
  double sizePt = 8;
  bool bold = false;
  bool italic = false;
  bool underline = false;
  Color color = kBlack;
};

// A rectangle in millimetres; h 0 means one line of the font's height.
struct Box {
  double x = 0, y = 0, w = 0, h = 0;
};

struct Metadata {
  std::string title;
  std::string author;
  std::string creator;
  std::string subject;
};

// Millimetres per typographic point.
inline constexpr double kMmPerPoint = 25.4 / 72.0;

class Canvas {
 public:
  // Creates the file with its first page. Throws PdfError when it cannot.
  Canvas(const std::filesystem::path& file, const Metadata& metadata, double pageWidthMm = 210,
         double pageHeightMm = 297);
  // Finishes the file if Finish() was not called (errors are then lost).
  ~Canvas();
  Canvas(const Canvas&) = delete;
  Canvas& operator=(const Canvas&) = delete;

  double PageWidth() const { return FWidth; }
  double PageHeight() const { return FHeight; }

  // Moves the origin of what follows (band drawing) to (x, y) of the page.
  void SetOrigin(double x, double y);

  // One line of text in the box: aligned horizontally, its top at the box's
  // top, cut at the box's edges. Line breaks in the text print as blanks.
  void Text(const Box& box, std::string_view text, const Font& font, Align align = Align::Left);
  // Several lines: the text's own line breaks and word wrapping at the box's
  // width. Lines below the box (when h > 0) are cut off. Answers the height the
  // lines take, as LinesHeight does.
  double WrappedText(const Box& box, std::string_view text, const Font& font, Align align = Align::Left);
  // The height `text` takes when wrapped at `width` millimetres.
  double LinesHeight(double width, std::string_view text, const Font& font);
  // Width of one line of text, in millimetres.
  double TextWidth(std::string_view text, const Font& font);
  // Distance between the lines of a font, in millimetres.
  static double LineHeight(const Font& font) { return font.sizePt * kMmPerPoint * 1.15; }

  // A straight line `widthMm` thick.
  void Line(double x1, double y1, double x2, double y2, double widthMm = 0.2);
  // A PNG or JPEG picture scaled to fit the box with its proportions, centred.
  // Bytes that are no such picture draw nothing and answer false.
  bool Picture(const Box& box, std::string_view bytes);

  void NewPage();
  // Writes the rest of the file. Throws PdfError on any drawing or file error.
  void Finish();

 private:
  void SelectFont(const Font& font);

  double FWidth, FHeight;
  double FOriginX = 0, FOriginY = 0;
  cairo_surface_t* FSurface = nullptr;
  cairo_t* FCairo = nullptr;
  bool FFinished = false;
};

}  // namespace navro::pdf
