#include "TestPictures.h"

#include <array>
#include <fstream>
#include <sstream>

#include "Platform/Imaging/Codecs.h"

namespace navro::test {

namespace {

// Offset of the first marker `code` (0xFF code) of a JPEG, npos when absent.
std::size_t FindMarker(std::string_view jpeg, unsigned char code) {
  for (std::size_t i = 2; i + 1 < jpeg.size(); ++i)
    if (static_cast<unsigned char>(jpeg[i]) == 0xFF && static_cast<unsigned char>(jpeg[i + 1]) == code) return i;
  return std::string_view::npos;
}

unsigned Byte(std::string_view s, std::size_t i) { return static_cast<unsigned char>(s[i]); }

std::uint32_t Crc32(std::string_view bytes) {
  static const std::array<std::uint32_t, 256> table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t crc = 0xFFFFFFFFu;
  for (unsigned char b : bytes) crc = table[(crc ^ b) & 0xFF] ^ (crc >> 8);
  return crc ^ 0xFFFFFFFFu;
}

void PutBigEndian32(std::string& s, std::size_t at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) s[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (24 - 8 * i)) & 0xFF);
}

}  // namespace

imaging::Image Gradient(int width, int height) {
  imaging::Image image{width, height, {}};
  image.rgb.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  for (int y = 0; y < height; ++y)
    for (int x = 0; x < width; ++x) {
      image.rgb.push_back(static_cast<unsigned char>(x * 255 / (width > 1 ? width - 1 : 1)));
      image.rgb.push_back(static_cast<unsigned char>(y * 255 / (height > 1 ? height - 1 : 1)));
      image.rgb.push_back(static_cast<unsigned char>((x + y) % 256));
    }
  return image;
}

std::string JpegOf(int width, int height, int quality) {
  return imaging::EncodeJpeg(Gradient(width, height), quality);
}

std::string PngOf(int width, int height) { return imaging::EncodePng(Gradient(width, height)); }

imaging::Size JpegFrameSize(std::string_view jpeg) {
  for (unsigned char sof : {0xC0, 0xC1, 0xC2}) {
    const std::size_t at = FindMarker(jpeg, sof);
    if (at != std::string_view::npos && at + 9 <= jpeg.size())
      return {static_cast<int>(Byte(jpeg, at + 7) << 8 | Byte(jpeg, at + 8)),
              static_cast<int>(Byte(jpeg, at + 5) << 8 | Byte(jpeg, at + 6))};
  }
  return {};
}

int LuminanceDcQuantizer(std::string_view jpeg) {
  const std::size_t at = FindMarker(jpeg, 0xDB);
  // marker (2), length (2), precision and table id (1), then the table
  if (at == std::string_view::npos || at + 5 >= jpeg.size()) return -1;
  return static_cast<int>(Byte(jpeg, at + 5));
}

std::string WithJpegSize(std::string jpeg, int width, int height) {
  const std::size_t at = FindMarker(jpeg, 0xC0);
  if (at == std::string::npos) return jpeg;
  jpeg[at + 5] = static_cast<char>((height >> 8) & 0xFF);
  jpeg[at + 6] = static_cast<char>(height & 0xFF);
  jpeg[at + 7] = static_cast<char>((width >> 8) & 0xFF);
  jpeg[at + 8] = static_cast<char>(width & 0xFF);
  return jpeg;
}

std::string WithPngSize(std::string png, std::uint32_t width, std::uint32_t height) {
  // signature (8), IHDR length (4), "IHDR" (4), width (4), height (4), ..., CRC after 13 data bytes
  PutBigEndian32(png, 16, width);
  PutBigEndian32(png, 20, height);
  PutBigEndian32(png, 29, Crc32(std::string_view(png).substr(12, 17)));
  return png;
}

std::string ReadFile(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream content;
  content << in.rdbuf();
  return content.str();
}

void WriteFile(const std::filesystem::path& file, std::string_view bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary) << bytes;
}

}  // namespace navro::test
