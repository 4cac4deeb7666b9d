#pragma once
// A decoded picture held in memory.
#include <cstddef>
#include <vector>

namespace navro::imaging {

struct Size {
  int width = 0;
  int height = 0;
};

// 8-bit RGB pixels, rows from top to bottom without padding:
// rgb.size() == width * height * 3.
struct Image {
  int width = 0;
  int height = 0;
  std::vector<unsigned char> rgb;
};

}  // namespace navro::imaging
