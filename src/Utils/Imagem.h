#pragma once
// Pictures as the clients receive them in JSON lists: decoded from their
// file, reduced to at most 500 pixels of width, re-encoded as JPEG of
// quality 50 and written as Base64 text.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Imaging/Image.h"

namespace navro::utils {

// Largest picture file read (64 MiB, the largest request body): a larger one
// fails without being read. Pixel counts are limited by imaging::kMaxPixels.
inline constexpr std::uintmax_t kMaxImageFileBytes = 64u * 1024 * 1024;

// Width of the pictures of the lists.
inline constexpr int kLarguraImagem = 500;

// The size RedimensionarImagem gives a picture of `size`. Up to 500 pixels
// wide it is kept; a wider one becomes 500 wide and loses the same whole
// percentage of its height as of its width, in integer arithmetic with
// truncation: p = (width - 500) * 100 / width, cut = p * height / 100, size
// 500 x (height - cut). So 1000 x 800 gives 500 x 400, 2000 x 1500 gives
// 500 x 375 and 501 x 300 keeps its height (p = 0).
imaging::Size TamanhoReduzido(imaging::Size size);

// The picture brought to `tamanho` (TamanhoReduzido of its full size; a JPEG
// may come decoded at a reduced scale already) by area averaging; returned
// as it is when it has that size.
imaging::Image RedimensionarImagem(imaging::Image image, imaging::Size tamanho);

// Whether a picture file is read as PNG: its upper-cased name contains
// ".PNG". Every other name is read as JPEG.
bool LidaComoPng(std::string_view nomeArquivo);

// Whether a file of a product's document folder counts as one of its
// pictures: its upper-cased name contains ".JPEG", ".JPG" or ".PNG".
bool NomeDeImagem(std::string_view nomeArquivo);

// The bytes of a regular file of at most kMaxImageFileBytes. Throws
// std::runtime_error saying why otherwise (missing, not a file, too large,
// unreadable).
std::string LerArquivoImagem(const std::filesystem::path& arquivo);

// The picture in `arquivo` (PNG or JPEG by LidaComoPng) reduced by
// RedimensionarImagem, encoded as JPEG of quality 50, as Base64 text. A JPEG
// is decoded directly at a reduced DCT scale where that still covers the
// target size. Throws std::runtime_error (imaging::ImageError for pictures
// that cannot be decoded or exceed imaging::kMaxPixels).
std::string CarregarImagemBase64(const std::filesystem::path& arquivo);

}  // namespace navro::utils
