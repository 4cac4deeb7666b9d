// navro_demopictures: draws the demo product pictures into a server folder,
// so that a fresh demo install has some to list and serve.
//
//   navro_demopictures FOLDER
//   navro_demopictures FOLDER --large CODIGO N
//
// Writes FOLDER/arquivos/imagens/produto/000001.jpg (the main picture of the
// demo product 000001) and FOLDER/arquivos/documentos/produto/000001/000001.jpg
// (a further picture, wider than the lists' 500 pixels). With --large it
// writes instead a 2000 × 1500 main picture of product CODIGO and N further
// ones of the same size (CODIGO.jpg, CODIGO(1).jpg …), for the benchmarks.
// Existing files are left alone.
#include <cmath>
#include <exception>
#include <filesystem>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>

#include "Platform/Imaging/Codecs.h"
#include "Utils/Files.h"

namespace {

namespace fs = std::filesystem;
using navro::imaging::Image;

// A striped T-shirt on a light background: body, sleeves and a round neck.
Image Shirt(int width, int height, unsigned char red, unsigned char green, unsigned char blue) {
  Image image{width, height, {}};
  image.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const double cx = width / 2.0;
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      const double u = (x - cx) / width, v = static_cast<double>(y) / height;  // u in [-0.5, 0.5), v in [0, 1)
      const bool body = std::abs(u) < 0.22 && v > 0.15 && v < 0.92;
      const bool sleeves = std::abs(u) < 0.38 && v > 0.15 && v < 0.38 && v - 0.15 > (std::abs(u) - 0.22) * 0.9;
      const bool neck = std::hypot(u, (v - 0.13) * 0.8) < 0.08;
      const bool stripe = static_cast<int>(v * 24) % 2 == 0;
      const double shade = 0.85 + 0.15 * std::cos(u * 6.0);  // a little roundness
      unsigned char r = 240, g = 238, b = 232;                // background
      if ((body || sleeves) && !neck) {
        r = static_cast<unsigned char>((stripe ? red : 250) * shade);
        g = static_cast<unsigned char>((stripe ? green : 250) * shade);
        b = static_cast<unsigned char>((stripe ? blue : 250) * shade);
      }
      image.rgb.insert(image.rgb.end(), {r, g, b});
    }
  return image;
}

void WriteIfMissing(const fs::path& file, const Image& image) {
  if (fs::exists(file)) return;
  navro::utils::WriteFileAtomically(file, navro::imaging::EncodeJpeg(image, 85));
  std::cout << "wrote " << file.string() << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  const bool large = argc == 5 && std::string(argv[2]) == "--large";
  if (argc != 2 && !large) {
    std::cerr << "usage: navro_demopictures FOLDER [--large CODIGO N]\n";
    return 2;
  }
  try {
    const fs::path arquivos = fs::path(argv[1]) / "arquivos";
    if (large) {
      const std::string codigo = argv[3];
      const int further = std::stoi(argv[4]);
      const std::optional<fs::path> main = navro::utils::FileInFolder(arquivos / "imagens" / "produto", codigo + ".jpg");
      if (!main) throw std::invalid_argument("not a plain product code: " + codigo);
      WriteIfMissing(*main, Shirt(2000, 1500, 30, 60, 140));
      for (int i = 0; i < further; ++i) {
        const std::string name = i == 0 ? codigo : codigo + "(" + std::to_string(i) + ")";
        WriteIfMissing(arquivos / "documentos" / "produto" / codigo / (name + ".jpg"),
                       Shirt(2000, 1500, static_cast<unsigned char>(40 * i), 30, 40));
      }
      return 0;
    }
    WriteIfMissing(arquivos / "imagens" / "produto" / "000001.jpg", Shirt(480, 600, 30, 60, 140));
    WriteIfMissing(arquivos / "documentos" / "produto" / "000001" / "000001.jpg", Shirt(1200, 900, 180, 30, 40));
  } catch (const std::exception& e) {
    std::cerr << "navro_demopictures: " << e.what() << "\n";
    return 1;
  }
  return 0;
}
