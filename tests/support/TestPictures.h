#pragma once
// Pictures the tests make themselves, and readers of the few header fields
// the tests check.
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "Platform/Imaging/Image.h"

namespace navro::test {

// A smooth colour gradient (no flat areas, so a resampled picture differs
// from its source).
imaging::Image Gradient(int width, int height);

// Encoded gradients.
std::string JpegOf(int width, int height, int quality = 90);
std::string PngOf(int width, int height);

// Width and height from the frame header of a JPEG; {0, 0} when there is none.
imaging::Size JpegFrameSize(std::string_view jpeg);

// The first quantiser of the first quantisation table of a JPEG (the
// luminance DC step): 16 at quality 50 with the standard tables, 3 at 90;
// -1 when there is none.
int LuminanceDcQuantizer(std::string_view jpeg);

// `jpeg` whose frame header claims `width` x `height`: a decompression bomb
// by its header, with the few real bytes of a small picture behind it.
std::string WithJpegSize(std::string jpeg, int width, int height);

// `png` whose header chunk claims `width` x `height`, its checksum fixed so
// the header still reads as valid.
std::string WithPngSize(std::string png, std::uint32_t width, std::uint32_t height);

// The bytes of a file ("" when it cannot be read).
std::string ReadFile(const std::filesystem::path& file);

// Writes `bytes` to `file`, creating its folders.
void WriteFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace navro::test
