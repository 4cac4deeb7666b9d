#include "Utils/Imagem.h"

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <system_error>
#include <utility>

#include "Platform/Imaging/Codecs.h"
#include "Platform/Imaging/Resize.h"
#include "Utils/Files.h"
#include "Utils/Text.h"

namespace navro::utils {

namespace fs = std::filesystem;

namespace {
constexpr int kQualidadeJpeg = 50;
}  // namespace

imaging::Size TamanhoReduzido(imaging::Size size) {
  if (size.width <= kLarguraImagem) return size;
  const std::int64_t width = size.width;
  const std::int64_t height = size.height;
  const std::int64_t percent = (width - kLarguraImagem) * 100 / width;
  const std::int64_t cut = percent * height / 100;
  return {kLarguraImagem, static_cast<int>(height - cut)};
}

imaging::Image RedimensionarImagem(imaging::Image image, imaging::Size tamanho) {
  if (image.width == tamanho.width && image.height == tamanho.height) return image;
  return imaging::ResizeArea(image, tamanho.width, tamanho.height);
}

bool LidaComoPng(std::string_view nomeArquivo) { return UpperCase(nomeArquivo).find(".PNG") != std::string::npos; }

bool NomeDeImagem(std::string_view nomeArquivo) {
  const std::string upper = UpperCase(nomeArquivo);
  // ".JPEG" contains neither ".JPG" nor ".PNG": all three are looked for.
  for (const char* extension : {".JPEG", ".JPG", ".PNG"})
    if (upper.find(extension) != std::string::npos) return true;
  return false;
}

std::string LerArquivoImagem(const fs::path& arquivo) {
  std::error_code ec;
  if (!fs::is_regular_file(arquivo, ec)) throw std::runtime_error("Arquivo não encontrado: " + arquivo.string());
  const std::uintmax_t size = fs::file_size(arquivo, ec);
  if (ec) throw std::runtime_error("Não foi possível ler o arquivo " + arquivo.string() + ": " + ec.message());
  if (size > kMaxImageFileBytes)
    throw std::runtime_error("Arquivo grande demais: " + arquivo.string() + " (" + std::to_string(size) +
                             " bytes, limite " + std::to_string(kMaxImageFileBytes) + ").");
  std::ifstream in(arquivo, std::ios::binary);
  std::string bytes;
  bytes.reserve(static_cast<std::size_t>(size));
  // Read up to the limit even if the file grew since its size was taken.
  char buffer[65536];
  while (in && bytes.size() <= kMaxImageFileBytes) {
    in.read(buffer, sizeof buffer);
    bytes.append(buffer, static_cast<std::size_t>(in.gcount()));
  }
  if (in.bad() || !in.eof()) throw std::runtime_error("Não foi possível ler o arquivo " + arquivo.string() + ".");
  return bytes;
}

std::string CarregarImagemBase64(const fs::path& arquivo) {
  const std::string bytes = LerArquivoImagem(arquivo);
  imaging::Image image;
  imaging::Size target;
  if (LidaComoPng(arquivo.filename().string())) {
    image = imaging::DecodePng(bytes);
    target = TamanhoReduzido({image.width, image.height});
  } else {
    // The target comes from the full size: a picture decoded at a reduced
    // scale is then brought to exactly that size.
    target = TamanhoReduzido(imaging::JpegSize(bytes));
    image = imaging::DecodeJpeg(bytes, target);
  }
  return EncodeBase64(imaging::EncodeJpeg(RedimensionarImagem(std::move(image), target), kQualidadeJpeg));
}

}  // namespace navro::utils
