/*
 * Scales an RGB picture with a box filter in two separable passes. AxisTaps works out, once per
 * axis, which consecutive source pixels each target column or row covers and with what normalised
 * weight. ResizeArea then blends each source row horizontally into a float buffer of source height
 * by target width, and blends those rows vertically into the 8-bit target, so rounding happens
 * only once, at the end.
 */
#include "Platform/Imaging/Resize.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

namespace navro::imaging {

namespace {

// The source pixels one target pixel covers and the share of each.
struct Taps {
  // Index of the first covered source pixel; weights[k] belongs to source pixel first + k.
  int first = 0;
  std::vector<float> weights;
};

// For each of `to` target pixels along one axis of `from` source pixels.
std::vector<Taps> AxisTaps(int from, int to) {
  const double scale = static_cast<double>(from) / to;  // source pixels per target pixel
  std::vector<Taps> taps(static_cast<std::size_t>(to));
  for (int t = 0; t < to; ++t) {
    // Target pixel t spans [lo, hi) in source coordinates. From 5 to 2 (scale 2.5), t = 0 covers
    // pixels 0, 1 and 2 by 1, 1 and 0.5, normalised to 0.4, 0.4 and 0.2; t = 1 gets 0.2, 0.4 and
    // 0.4 on pixels 2, 3 and 4.
    const double lo = t * scale;
    const double hi = std::min<double>((t + 1) * scale, from);
    Taps& tap = taps[static_cast<std::size_t>(t)];
    tap.first = std::min(static_cast<int>(std::floor(lo)), from - 1);
    // Never less than first, so each target pixel has at least one tap.
    const int last = std::max(tap.first, std::min(static_cast<int>(std::ceil(hi)), from) - 1);
    double total = 0;
    for (int s = tap.first; s <= last; ++s) {
      const double cover = std::max(0.0, std::min<double>(hi, s + 1) - std::max<double>(lo, s));
      tap.weights.push_back(static_cast<float>(cover));
      total += cover;
    }
    // Normalised to sum 1, so a flat area keeps its value.
    for (float& w : tap.weights) w = static_cast<float>(w / total);
  }
  return taps;
}

}  // namespace

Image ResizeArea(const Image& source, int width, int height) {
  // The size check keeps the pointer arithmetic below inside rgb.
  if (width < 1 || height < 1 || source.width < 1 || source.height < 1 ||
      source.rgb.size() != static_cast<std::size_t>(source.width) * static_cast<std::size_t>(source.height) * 3)
    throw std::invalid_argument("ResizeArea: empty or inconsistent picture");
  const std::vector<Taps> across = AxisTaps(source.width, width);
  const std::vector<Taps> down = AxisTaps(source.height, height);

  // Rows first (source height x target width), then columns.
  std::vector<float> rows(static_cast<std::size_t>(width) * static_cast<std::size_t>(source.height) * 3);
  for (int y = 0; y < source.height; ++y) {
    const unsigned char* in = &source.rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(source.width) * 3];
    float* out = &rows[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3];
    for (int x = 0; x < width; ++x) {
      const Taps& tap = across[static_cast<std::size_t>(x)];
      float r = 0, g = 0, b = 0;
      const unsigned char* p = in + static_cast<std::size_t>(tap.first) * 3;
      for (float w : tap.weights) {
        r += w * p[0];
        g += w * p[1];
        b += w * p[2];
        p += 3;
      }
      out[x * 3] = r;
      out[x * 3 + 1] = g;
      out[x * 3 + 2] = b;
    }
  }

  Image target;
  target.width = width;
  target.height = height;
  target.rgb.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  std::vector<float> line(stride);
  for (int y = 0; y < height; ++y) {
    const Taps& tap = down[static_cast<std::size_t>(y)];
    std::fill(line.begin(), line.end(), 0.0f);
    for (std::size_t i = 0; i < tap.weights.size(); ++i) {
      const float w = tap.weights[i];
      // rows has target width, so its stride equals the target's.
      const float* in = &rows[(static_cast<std::size_t>(tap.first) + i) * stride];
      for (std::size_t c = 0; c < stride; ++c) line[c] += w * in[c];
    }
    // Float sums of weights near 1 can stray slightly outside 0..255, hence the clamp after
    // rounding to nearest.
    unsigned char* out = &target.rgb[static_cast<std::size_t>(y) * stride];
    for (std::size_t c = 0; c < stride; ++c)
      out[c] = static_cast<unsigned char>(std::clamp(std::lround(line[c]), 0L, 255L));
  }
  return target;
}

}  // namespace navro::imaging
