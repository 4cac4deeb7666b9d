#pragma once
// JPEG (TurboJPEG) and PNG (libpng) pictures to and from RGB pixels.
//
// Pictures come from disk and from clients, so every decoder treats its input
// as hostile: the dimensions in the header are checked against kMaxPixels
// BEFORE any pixel memory is allocated, and a truncated or malformed file
// fails with ImageError instead of crashing.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>

#include "Platform/Imaging/Image.h"

namespace navro::imaging {

// The largest picture decoded: 50 megapixels (about 8660 x 5770), i.e. at
// most 150 MB of RGB pixels for a PNG; a JPEG is decoded at a reduced scale
// when the caller asks for less (see DecodeJpeg).
inline constexpr std::int64_t kMaxPixels = 50'000'000;

// A picture that cannot be decoded or encoded; what() says why.
class ImageError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// Width and height from a JPEG header, nothing decoded. Throws ImageError
// when the header is malformed or the picture exceeds kMaxPixels.
Size JpegSize(std::string_view bytes);

// Decodes a JPEG (grey or colour) to RGB. When `atLeast` is given, the
// picture is decoded at the smallest of libjpeg-turbo's DCT scales (1/8 ...
// 1) whose size still covers `atLeast` in both directions: far less memory
// and time for pictures that are reduced afterwards. Warnings (such as a
// file cut short, whose missing rows come out grey) do not fail; errors
// throw ImageError.
Image DecodeJpeg(std::string_view bytes, Size atLeast = {});

// Decodes a PNG of any colour type to RGB; transparency is blended over
// white. Throws ImageError for malformed or truncated data and for pictures
// over kMaxPixels (checked before the pixels are allocated).
Image DecodePng(std::string_view bytes);

// Encodes as baseline JPEG with 4:2:0 chroma subsampling at `quality`
// (1 ... 100). Throws ImageError on failure.
std::string EncodeJpeg(const Image& image, int quality);

// Encodes as an 8-bit RGB PNG. Throws ImageError on failure.
std::string EncodePng(const Image& image);

}  // namespace navro::imaging
