// Pictures: the width rule, which names count as pictures, decoding of
// hostile files, area-averaging reduction and the numbered picture store.
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>

#include <fstream>
#include <set>
#include <sstream>
#include <thread>

#include "Platform/Imaging/Codecs.h"
#include "Platform/Imaging/Resize.h"
#include "TestPictures.h"
#include "Utils/Files.h"
#include "Utils/Imagem.h"
#include "Utils/PastasImagem.h"
#include "Utils/Paths.h"

namespace navro::utils {
namespace {

namespace fs = std::filesystem;
using imaging::Image;
using imaging::ImageError;
using imaging::Size;
using test::ReadFile;
using test::WriteFile;

// A fresh folder of this test process.
fs::path FreshFolder(const std::string& name) {
  // The process id keeps parallel test processes apart, and remove_all clears what an earlier
  // process with the same id left behind.
  const fs::path folder = fs::temp_directory_path() / ("navro-imagem-" + std::to_string(::getpid())) / name;
  fs::remove_all(folder);
  fs::create_directories(folder);
  return folder;
}

// Widths over 500 become 500 and the height loses p = trunc((w - 500) * 100 / w) percent, with the
// cut truncated. For 1999x1001, p = 74 and the cut is trunc(1001 * 0.74) = 740, leaving 261. For
// 600x1, p = 16 and the cut is trunc(0.16) = 0.
TEST(Imagem, WiderPicturesBecome500WideLosingTheSameWholePercentOfHeight) {
  struct Case {
    Size from, to;
  } cases[] = {
      {{1000, 800}, {500, 400}},  {{400, 300}, {400, 300}},   {{500, 900}, {500, 900}},
      {{501, 300}, {500, 300}},   // p = trunc(100 / 501) = 0: the height stays
      {{2000, 1500}, {500, 375}}, {{1999, 1001}, {500, 261}},  // p = 74, cut = trunc(740.74)
      {{600, 1}, {500, 1}},       {{65000, 700}, {500, 7}},    // p = 99
  };
  for (const Case& c : cases) {
    const Size got = TamanhoReduzido(c.from);
    EXPECT_EQ(got.width, c.to.width) << c.from.width << "x" << c.from.height;
    EXPECT_EQ(got.height, c.to.height) << c.from.width << "x" << c.from.height;
  }
}

// The expectations: extensions match regardless of case, a name still counts when ".png" is
// followed by another suffix, and a bare "jpg" or a temporary name is not a picture.
TEST(Imagem, NamesTellPicturesAndTheirDecoderAndTipoItemTheFolder) {
  struct Case {
    const char* name;
    bool picture, png;
  } cases[] = {
      {"000001.jpg", true, false}, {"000001(2).JPG", true, false}, {"foto.jpeg", true, false},
      {"foto.Png", true, true},    {"foto.png.bak", true, true},   {"foto.gif", false, false},
      {"jpg", false, false},       {".novo-1-0.tmp", false, false}, {"notas.txt", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NomeDeImagem(c.name), c.picture) << c.name;
    EXPECT_EQ(LidaComoPng(c.name), c.png) << c.name;
  }
  // "" goes to produto like "P", while lowercase "p" goes to material, so the type letter is
  // compared with its case.
  for (auto [tipo, pasta] : {std::pair{"P", "produto"}, {"", "produto"}, {"M", "material"}, {"p", "material"}})
    EXPECT_EQ(PastaDoTipoItem(tipo), pasta) << tipo;
}

TEST(Imagem, CodecsRoundTripAndJpegDecodesAtTheSmallestScaleThatCoversTheTarget) {
  const Image png = imaging::DecodePng(test::PngOf(7, 5));
  EXPECT_EQ(png.width, 7);
  EXPECT_EQ(png.height, 5);
  // Equal bytes prove the PNG path loses nothing, unlike the JPEG checks below, which only compare
  // sizes.
  EXPECT_EQ(png.rgb, test::Gradient(7, 5).rgb);  // lossless

  const std::string jpeg = test::JpegOf(2000, 1500);
  EXPECT_EQ(imaging::JpegSize(jpeg).width, 2000);
  // Each decode uses the smallest eighth-scale that reaches both target sides. For 500x376, 2/8
  // gives 500x375, one row short, so 3/8 gives 750x562.5, rounded up to 563. For 1999x1, 7/8 gives
  // only 1750 wide, so it decodes at full size.
  struct Case {
    Size atLeast, decoded;
  } cases[] = {
      {{0, 0}, {2000, 1500}},      {{500, 375}, {500, 375}},  // 1/4
      {{500, 376}, {750, 563}},    // 3/8: 1/4 would leave the height short
      {{1999, 1}, {2000, 1500}},
  };
  for (const Case& c : cases) {
    const Image image = imaging::DecodeJpeg(jpeg, c.atLeast);
    EXPECT_EQ(image.width, c.decoded.width) << c.atLeast.width << "x" << c.atLeast.height;
    EXPECT_EQ(image.height, c.decoded.height) << c.atLeast.width << "x" << c.atLeast.height;
  }
}

TEST(Imagem, TransparentPngIsBlendedOverWhite) {
  // Two pixels: transparent black, then opaque red.
  const unsigned char rgba[] = {0, 0, 0, 0, 255, 0, 0, 255};
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  std::string png(1024, '\0');
  png_alloc_size_t size = png.size();
  // The simplified libpng writer fills the 1024-byte buffer and sets `size` to the bytes used,
  // which the resize then keeps.
  ASSERT_TRUE(png_image_write_to_memory(&image, png.data(), &size, 0, rgba, 0, nullptr));
  png.resize(size);
  // Transparent black over white gives 255,255,255, and the opaque red pixel keeps its own value.
  EXPECT_EQ(imaging::DecodePng(png).rgb, (std::vector<unsigned char>{255, 255, 255, 255, 0, 0}));
}

// Each case must throw ImageError with the given text in its message. The two size bombs are
// expected to be refused on the declared dimensions rather than decoded.
TEST(Imagem, MalformedTruncatedAndOversizedPicturesFailWithoutDecoding) {
  const std::string jpeg = test::JpegOf(64, 48);
  const std::string png = test::PngOf(64, 48);
  struct Case {
    const char* what;
    std::string bytes;
    bool asPng;
    std::string message;  // part of the error
  } cases[] = {
      {"empty JPEG", "", false, "vazia"},
      {"garbage JPEG", "not a picture at all", false, "JPEG inválida"},
      {"JPEG header cut short", jpeg.substr(0, 20), false, "sem pixels"},
      {"PNG as JPEG", png, false, "JPEG inválida"},
      {"JPEG bomb 60000 x 60000", test::WithJpegSize(jpeg, 60000, 60000), false, "grande demais: 60000 x 60000"},
      {"JPEG just over the limit", test::WithJpegSize(jpeg, 10000, 5001), false, "grande demais"},
      {"garbage PNG", "\x89PNG\r\n\x1a\nrubbish", true, "PNG inválida"},
      {"truncated PNG", png.substr(0, png.size() / 2), true, "PNG inválida"},
      {"JPEG as PNG", jpeg, true, "PNG inválida"},
      {"PNG bomb 100000 x 100000", test::WithPngSize(png, 100000, 100000), true, "grande demais: 100000 x 100000"},
  };
  for (const Case& c : cases) {
    try {
      if (c.asPng)
        imaging::DecodePng(c.bytes);
      else
        imaging::DecodeJpeg(c.bytes);
      // This is reached only when a decode returned instead of throwing.
      ADD_FAILURE() << c.what << ": decoded";
    } catch (const ImageError& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << c.what << ": " << e.what();
    }
  }
  // A JPEG cut short decodes with its missing rows filled: no failure, no crash.
  const Image cut = imaging::DecodeJpeg(jpeg.substr(0, jpeg.size() * 2 / 3));
  EXPECT_EQ(cut.width, 64);
}

// Each 2x2 block holds two 0 and two 255, averaging 127.5. The expected 128 means halves round up.
TEST(Imagem, AreaAveragingBlendsWhatNearestNeighbourWouldDrop) {
  // A one-pixel black and white checkerboard halved is uniform grey.
  Image board{4, 4, {}};
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x)
      for (int c = 0; c < 3; ++c) board.rgb.push_back((x + y) % 2 ? 255 : 0);
  const Image half = imaging::ResizeArea(board, 2, 2);
  for (unsigned char v : half.rgb) EXPECT_EQ(v, 128);

  // 3 -> 2 pixels: each target pixel covers one and a half source pixels.
  const Image row{3, 1, {0, 0, 0, 90, 90, 90, 210, 210, 210}};
  const Image two = imaging::ResizeArea(row, 2, 1);
  EXPECT_EQ(two.rgb[0], 30);   // (0 + 0.5 * 90) / 1.5
  EXPECT_EQ(two.rgb[3], 170);  // (0.5 * 90 + 210) / 1.5

  // 5x3 to 2x2 gives each target pixel fractional source coverage. A flat input must stay exactly
  // 77, so the weights must not drift.
  const Image flat{5, 3, std::vector<unsigned char>(45, 77)};
  for (unsigned char v : imaging::ResizeArea(flat, 2, 2).rgb) EXPECT_EQ(v, 77);
}

// CarregarImagemBase64 returns base64 text of a JPEG. Every case must come back re-encoded,
// pictures that need no reduction and PNG inputs included.
TEST(Imagem, ListedPicturesAreJpegsOfQuality50AtTheReducedSize) {
  const fs::path folder = FreshFolder("lista");
  struct Case {
    const char* file;
    std::string bytes;
    Size size;
  } cases[] = {
      {"grande.jpg", test::JpegOf(1000, 800), {500, 400}},
      {"pequena.jpg", test::JpegOf(400, 300), {400, 300}},
      {"larga.PNG", test::PngOf(1999, 1001), {500, 261}},
      {"estreita.png", test::PngOf(120, 90), {120, 90}},
  };
  for (const Case& c : cases) {
    WriteFile(folder / c.file, c.bytes);
    const std::optional<std::string> jpeg = DecodeBase64(CarregarImagemBase64(folder / c.file));
    ASSERT_TRUE(jpeg) << c.file;
    const Size size = test::JpegFrameSize(*jpeg);
    EXPECT_EQ(size.width, c.size.width) << c.file;
    EXPECT_EQ(size.height, c.size.height) << c.file;
    // 16 is the luminance DC entry of the standard JPEG table at quality 50.
    EXPECT_EQ(test::LuminanceDcQuantizer(*jpeg), 16) << c.file;  // quality 50
    EXPECT_NE(*jpeg, c.bytes) << c.file;                           // re-encoded
  }

  // Larger than the file limit: refused by its size, not read.
  const fs::path huge = folder / "enorme.jpg";
  { std::ofstream(huge, std::ios::binary) << "x"; }
  // resize_file makes the file one byte over the limit without writing its contents.
  fs::resize_file(huge, kMaxImageFileBytes + 1);
  EXPECT_THROW(CarregarImagemBase64(huge), std::runtime_error);
  EXPECT_THROW(CarregarImagemBase64(folder / "nenhuma.jpg"), std::runtime_error);
  EXPECT_THROW(CarregarImagemBase64(folder), std::runtime_error);  // a folder
}

// Levels that exist keep their spelling on disk, as "Arquivos/Imagens/PRODUTO/000001.JPG" does. A
// level that is missing keeps the requested spelling, as "documentos" does. Each bad name must be
// refused in any position.
TEST(PastasImagem, NamesFromRequestsStayInsideAndExistingLevelsAreFoundWithoutCase) {
  const fs::path base = FreshFolder("acervo");
  WriteFile(base / "Arquivos" / "Imagens" / "PRODUTO" / "000001.JPG", "x");
  EXPECT_EQ(CaminhoNoAcervo(base, "arquivos/imagens/produto", {"000001.jpg"}),
            base / "Arquivos" / "Imagens" / "PRODUTO" / "000001.JPG");
  EXPECT_EQ(CaminhoNoAcervo(base, "arquivos/documentos/produto", {"000001", "000001(1).jpg"}),
            base / "Arquivos" / "documentos" / "produto" / "000001" / "000001(1).jpg");
  for (std::string_view bad : {"", ".", "..", "../VX.ini", "..\\VX.ini", "/etc/passwd", "C:x.jpg"}) {
    EXPECT_FALSE(CaminhoNoAcervo(base, "arquivos", {bad})) << bad;
    EXPECT_FALSE(CaminhoNoAcervo(base, "arquivos", {"000001", bad})) << bad;
    EXPECT_FALSE(CaminhoNoAcervo(base, "arquivos", {bad, "000001.jpg"})) << bad;
  }
  // A blank base with a false flag becomes the root. An empty base with a true flag, or a relative
  // base, resolves against the executable's folder. An absolute base stays as given with either
  // flag.
  EXPECT_EQ(PastaBaseImagens("  ", false), fs::path("/"));
  EXPECT_EQ(PastaBaseImagens("/srv/erp", false), fs::path("/srv/erp"));
  EXPECT_EQ(PastaBaseImagens("/srv/erp", true), fs::path("/srv/erp"));
  EXPECT_EQ(PastaBaseImagens("", true), ExecutableFolder());
  EXPECT_EQ(PastaBaseImagens("dados", false), ExecutableFolder() / "dados");
}

TEST(PastasImagem, NumberedFilesNeverReplaceOneAnotherAlsoUnderConcurrency) {
  const fs::path folder = FreshFolder("numerados") / "X";
  EXPECT_EQ(GravarArquivoNumerado(folder, "X", ".jpg", "a").filename(), "X.jpg");
  WriteFile(folder / "x(1).JPG", "made on Windows");
  // "x(1).JPG" counts as taken despite its case, so the next free number is 2 and nothing existing
  // is overwritten.
  EXPECT_EQ(GravarArquivoNumerado(folder, "X", ".jpg", "b").filename(), "X(2).jpg");
  EXPECT_EQ(ReadFile(folder / "X.jpg"), "a");
  EXPECT_EQ(ReadFile(folder / "x(1).JPG"), "made on Windows");

  constexpr int kThreads = 6, kEach = 5;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < kEach; ++i)
        GravarArquivoNumerado(folder, "X", ".jpg", "content " + std::to_string(t * kEach + i));
    });
  for (auto& t : threads) t.join();
  std::set<std::string> contents;
  int files = 0;
  for (const auto& entry : fs::directory_iterator(folder)) {
    ++files;
    contents.insert(ReadFile(entry.path()));
  }
  // 3 files (X.jpg, x(1).JPG, X(2).jpg) plus 6 * 5 = 30 threaded writes make 33. With 33 distinct
  // contents no write replaced another, and the highest name is X(32).jpg.
  EXPECT_EQ(files, 3 + kThreads * kEach);  // no temporary file left behind
  EXPECT_EQ(contents.size(), static_cast<std::size_t>(3 + kThreads * kEach));
  EXPECT_TRUE(fs::exists(folder / ("X(" + std::to_string(2 + kThreads * kEach) + ").jpg")));
}

}  // namespace
}  // namespace navro::utils
